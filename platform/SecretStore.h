#pragma once
// Secrets kept in the desktop keyring (the Secret Service, through libsecret), never in a
// settings file. Where no keyring answers (no session bus, no keyring daemon) every call
// fails at once with the keyring's words; nothing is kept anywhere else.
#include <QString>

#include <memory>

struct TSecretResult {
  bool ok = false;      // the keyring answered
  QString secret;       // the secret found (empty when there is none)
  QString error;        // the keyring's words when it did not answer
};

class TSecretBackend {
public:
  virtual ~TSecretBackend() = default;
  virtual TSecretResult Lookup(const QString& service, const QString& account) = 0;
  virtual TSecretResult Store(const QString& label, const QString& service, const QString& account,
                              const QString& secret) = 0;
};

TSecretResult LookupSecret(const QString& service, const QString& account);
TSecretResult StoreSecret(const QString& label, const QString& service, const QString& account,
                          const QString& secret);

// Replaces the keyring (tests use a backend in memory); nullptr puts the keyring back.
// Returns the previous backend installed, if any.
std::unique_ptr<TSecretBackend> InstallSecretBackend(std::unique_ptr<TSecretBackend> backend);
