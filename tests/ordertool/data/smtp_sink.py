#!/usr/bin/python3
"""An SMTP sink for the order tool's tests: aiosmtpd on 127.0.0.1, each message received
written to the output folder as N.eml. Modes: "starttls" (STARTTLS required, then login
"shop"/"s3cret"), "denyauth" (STARTTLS, every login refused), "plain" (no STARTTLS offered).
Prints "READY" once it listens; stops when its standard input closes."""
import os
import ssl
import sys

from aiosmtpd.controller import Controller
from aiosmtpd.smtp import AuthResult, LoginPassword

port, mode, cert, key, out = int(sys.argv[1]), sys.argv[2], sys.argv[3], sys.argv[4], sys.argv[5]


class Sink:
    count = 0

    async def handle_DATA(self, server, session, envelope):
        Sink.count += 1
        with open(os.path.join(out, f"{Sink.count}.eml"), "wb") as f:
            f.write(b"X-Rcpt: " + ",".join(envelope.rcpt_tos).encode() + b"\r\n")
            f.write(envelope.original_content or envelope.content)
        return "250 OK"


def authenticator(server, session, envelope, mechanism, auth_data):
    ok = (mode == "starttls" and isinstance(auth_data, LoginPassword)
          and auth_data.login == b"shop" and auth_data.password == b"s3cret")
    return AuthResult(success=ok, handled=False)


kwargs = dict(hostname="127.0.0.1", port=port, authenticator=authenticator)
if mode in ("starttls", "denyauth"):
    context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
    context.load_cert_chain(cert, key)
    kwargs.update(tls_context=context, require_starttls=True, auth_require_tls=True)
else:
    kwargs.update(auth_require_tls=False)
controller = Controller(Sink(), **kwargs)
controller.start()
print("READY", flush=True)
sys.stdin.read()
controller.stop()
