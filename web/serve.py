#!/usr/bin/python3
"""Serves the page's folder on 127.0.0.1 (the address is printed), with the types the
browser needs for WebAssembly. Any static file server does the same job."""
import argparse
import functools
import http.server
import os
import sys

TYPES = {".wasm": "application/wasm", ".js": "text/javascript", ".data": "application/octet-stream",
         ".html": "text/html; charset=utf-8", ".ttf": "font/ttf", ".ttc": "font/collection"}


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = dict(http.server.SimpleHTTPRequestHandler.extensions_map, **TYPES)

    def log_message(self, fmt, *args):
        if self.server.verbose:
            super().log_message(fmt, *args)

    def send_head(self):
        # Files withheld on purpose (tests of a page whose server lacks them): 404, counted.
        path = self.path.split("?", 1)[0]
        if path in self.server.withheld:
            self.server.withheld_asked.append(path)
            self.send_error(404, "withheld")
            return None
        return super().send_head()

    def end_headers(self):
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True
    verbose = False


def make_server(folder, port=0, withheld=()):
    """A server of `folder`; the paths in `withheld` ("/fonts/x.otf") answer 404, and each
    request for one is listed in the server's `withheld_asked`."""
    handler = functools.partial(Handler, directory=os.path.abspath(folder))
    server = Server(("127.0.0.1", port), handler)
    server.withheld = set(withheld)
    server.withheld_asked = []
    return server


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("folder")
    parser.add_argument("--port", type=int, default=8026)
    args = parser.parse_args()
    if not os.path.isfile(os.path.join(args.folder, "index.html")):
        sys.exit("serve: no page in %s (run make web)" % args.folder)
    server = make_server(args.folder, args.port)
    server.verbose = True
    print("Petri is served at http://127.0.0.1:%d/ (Ctrl+C stops)" % server.server_address[1],
          flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
