// libsecret's headers come first and alone: GLib names clash with Qt's keywords.
#include <libsecret/secret.h>

#include "platform/SecretStore.h"

namespace {

// The static lives until the program ends, so the pointer stays valid for libsecret. Lookup and
// Store share it: an item is found again under the same schema, service and account it was stored
// with. The entry with a null name ends the attribute list.
const SecretSchema* Schema() {
  static const SecretSchema schema = {"org.myrel.astro.Secret",
                                      SECRET_SCHEMA_NONE,
                                      {{"service", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                       {"account", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                       {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
                                      0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
  return &schema;
}

class TLibSecretBackend : public TSecretBackend {
public:
  TSecretResult Lookup(const QString& service, const QString& account) override {
    TSecretResult r;
    GError* error = nullptr;
    const QByteArray s = service.toUtf8(), a = account.toUtf8();
    // Blocks until the keyring answers. The last nullptr ends the name and value pairs of the
    // attributes.
    gchar* found = secret_password_lookup_sync(Schema(), nullptr, &error, "service", s.constData(), "account",
                                               a.constData(), nullptr);
    if (error) {
      r.error = QString::fromUtf8(error->message);
      g_error_free(error);
      return r;
    }
    r.ok = true;
    // No item and no error is still an answer: ok is true and the secret empty, so a caller can
    // tell a missing secret from a keyring that failed.
    if (found) {
      r.secret = QString::fromUtf8(found);
      // The text belongs to libsecret's allocator; this call wipes it before freeing it, once
      // r.secret has its copy.
      secret_password_free(found);
    }
    return r;
  }
  TSecretResult Store(const QString& label, const QString& service, const QString& account,
                      const QString& secret) override {
    TSecretResult r;
    GError* error = nullptr;
    const QByteArray l = label.toUtf8(), s = service.toUtf8(), a = account.toUtf8(), p = secret.toUtf8();
    const gboolean stored = secret_password_store_sync(Schema(), SECRET_COLLECTION_DEFAULT, l.constData(),
                                                       p.constData(), nullptr, &error, "service", s.constData(),
                                                       "account", a.constData(), nullptr);
    if (error) {
      r.error = QString::fromUtf8(error->message);
      g_error_free(error);
      return r;
    }
    r.ok = stored;
    return r;
  }
};

std::unique_ptr<TSecretBackend>& Installed() {
  static std::unique_ptr<TSecretBackend> backend;
  return backend;
}

// An installed backend goes first, else libsecret serves. The choice is made anew at each call, so
// a change takes effect from the next lookup or store.
TSecretBackend& Backend() {
  static TLibSecretBackend keyring;
  return Installed() ? *Installed() : static_cast<TSecretBackend&>(keyring);
}

}  // namespace

TSecretResult LookupSecret(const QString& service, const QString& account) {
  return Backend().Lookup(service, account);
}

TSecretResult StoreSecret(const QString& label, const QString& service, const QString& account,
                          const QString& secret) {
  return Backend().Store(label, service, account, secret);
}

std::unique_ptr<TSecretBackend> InstallSecretBackend(std::unique_ptr<TSecretBackend> backend) {
  // The old backend is moved out before the new one comes in, or the assignment would destroy it;
  // the caller then owns it.
  std::unique_ptr<TSecretBackend> previous = std::move(Installed());
  Installed() = std::move(backend);
  return previous;
}
