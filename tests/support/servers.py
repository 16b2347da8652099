#!/usr/bin/env python3
"""Local servers for the network tests, on 127.0.0.1 only.

    servers.py http ROOT             serves ROOT over HTTP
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
        handler = functools.partial(http.server.SimpleHTTPRequestHandler, directory=root)
        http.server.SimpleHTTPRequestHandler.log_message = lambda *args: None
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
