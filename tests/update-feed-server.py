#!/usr/bin/env python3
"""Serves a folder over HTTPS on 127.0.0.1 at a port the system picks: the update round trip's
release feed and archives. Writes the port to a file once it listens, then serves until killed.

usage: update-feed-server.py <folder> <certificate> <key> <port file>
"""
import functools
import http.server
import os
import ssl
import sys


class Quiet(http.server.SimpleHTTPRequestHandler):
    def log_message(self, format, *args):
        sys.stderr.write("update-feed-server: " + format % args + "\n")


def main():
    folder, certificate, key, port_file = sys.argv[1:5]
    handler = functools.partial(Quiet, directory=folder)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(certificate, key)
    server.socket = context.wrap_socket(server.socket, server_side=True)
    with open(port_file + ".partial", "w") as out:
        out.write(str(server.server_address[1]))
    os.replace(port_file + ".partial", port_file)
    server.serve_forever()


main()
