#!/usr/bin/env python3
"""Local servers for the network tests, on 127.0.0.1 only.

    servers.py http ROOT             serves ROOT over HTTP; /moved/PATH answers 301 to /PATH
    servers.py ftp ROOT USER PASS    an FTP server with one account whose home is ROOT

Prints the port it listens on, then serves until it is killed or its standard input closes.
"""
import functools
import http.server
import os
import sys
import threading


def stop_when_stdin_closes():
    sys.stdin.read()
    os._exit(0)


def main():
    kind, root = sys.argv[1], sys.argv[2]
    if kind == "http":
        class Handler(http.server.SimpleHTTPRequestHandler):
            def log_message(self, *args):
                pass

            def do_GET(self):
                if self.path.startswith("/moved/"):
                    self.send_response(301)
                    self.send_header("Location", self.path[len("/moved"):])
                    self.send_header("Content-Length", "0")
                    self.end_headers()
                    return
                super().do_GET()

        handler = functools.partial(Handler, directory=root)
        server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        port = server.server_address[1]
        serve = server.serve_forever
    else:
        import logging
        from pyftpdlib.authorizers import DummyAuthorizer
        from pyftpdlib.handlers import FTPHandler
        from pyftpdlib.servers import FTPServer

        logging.disable(logging.CRITICAL)
        authorizer = DummyAuthorizer()
        authorizer.add_user(sys.argv[3], sys.argv[4], root, perm="elradfmwMT")
        handler = FTPHandler
        handler.authorizer = authorizer
        handler.masquerade_address = "127.0.0.1"
        server = FTPServer(("127.0.0.1", 0), handler)
        port = server.socket.getsockname()[1]
        serve = server.serve_forever
    print(port, flush=True)
    threading.Thread(target=stop_when_stdin_closes, daemon=True).start()
    serve()


if __name__ == "__main__":
    main()
