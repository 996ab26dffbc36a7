#!/usr/bin/env python3
"""A loopback proxy in front of berrimax-server that loses every receipt validation: it
forwards all other requests and drops the connection of POST /v1/receipts/google unanswered,
as a network that fails in the middle of a purchase would. Prints its port, then serves until
killed; it stops by itself after --seconds (default 120) so that it never outlives a test."""
import http.client
import http.server
import socketserver
import sys
import threading

upstream_port = int(sys.argv[1])
lifetime = float(sys.argv[2]) if len(sys.argv) > 2 else 120.0


class Proxy(http.server.BaseHTTPRequestHandler):
    def log_message(self, *args):
        pass

    def relay(self):
        length = int(self.headers.get("Content-Length") or 0)
        body = self.rfile.read(length) if length else None
        if self.path.startswith("/v1/receipts/"):
            self.close_connection = True
            self.connection.close()  # no answer at all
            return
        upstream = http.client.HTTPConnection("127.0.0.1", upstream_port, timeout=10)
        headers = {k: v for k, v in self.headers.items() if k.lower() not in ("host", "connection")}
        upstream.request(self.command, self.path, body=body, headers=headers)
        answer = upstream.getresponse()
        data = answer.read()
        self.send_response(answer.status)
        for key, value in answer.getheaders():
            if key.lower() not in ("transfer-encoding", "connection", "content-length"):
                self.send_header(key, value)
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)

    do_GET = do_POST = do_PUT = relay


class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True


server = Server(("127.0.0.1", 0), Proxy)
print(server.server_address[1], flush=True)
threading.Timer(lifetime, server.shutdown).start()
server.serve_forever()
