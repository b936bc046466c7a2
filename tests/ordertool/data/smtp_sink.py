#!/usr/bin/python3
"""An SMTP sink for the order tool's tests: aiosmtpd on 127.0.0.1, each message received
written to the output folder as N.eml, and every command line a client sent (its verb and
argument, the login's data left out) appended to commands.log. Modes: "starttls" (STARTTLS
required, then login "shop"/"s3cret"), "denyauth" (STARTTLS, every login refused), "plain"
(no STARTTLS offered). Prints "READY" once it listens; stops when its standard input closes."""
import logging
import os
import ssl
import sys

from aiosmtpd.controller import Controller
from aiosmtpd.smtp import AuthResult, LoginPassword

port, mode, cert, key, out = int(sys.argv[1]), sys.argv[2], sys.argv[3], sys.argv[4], sys.argv[5]


class CommandLog(logging.Handler):
    """The server logs each line it reads as "peer >> b'line'"; the line goes to the file."""

    def emit(self, record):
        if record.msg != "%r >> %r" or len(record.args) != 2:
            return
        line = record.args[1]
        if isinstance(line, bytes):
            line = line.decode("utf-8", "replace")
        if line.upper().startswith("AUTH"):
            line = "AUTH"
        with open(os.path.join(out, "commands.log"), "a", encoding="utf-8") as f:
            f.write(line.replace("\r", "\\r").replace("\n", "\\n") + "\n")


mail_log = logging.getLogger("mail.log")
mail_log.setLevel(logging.INFO)
mail_log.addHandler(CommandLog())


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
