#!/usr/bin/env python3
# A stand-in for the shared leaderboard server, for screenshots and trying the game's board screen
# without the real server: it answers the board's API from a fixed set of players on loopback, takes
# submitted runs and leaves them "pending" for ever.
#   scripts/leaderboard-standin.py [PORT]     (default 18090; "listening on 127.0.0.1:PORT" once ready)
import json, sys
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from urllib.parse import parse_qs, urlparse

BOARD = {
    "City": [("Marta", 48210), ("Олег", 39875), ("Ann", 31440), ("kacper_pl", 27302), ("Lucía", 21985),
             ("Deniz", 18760), ("Rafa", 15020), ("Aigerim", 11433), ("Tom", 9012), ("Budi", 6550)],
    "Village": [("Олег", 22050), ("Marta", 17800), ("Ann", 9120)],
    "Hutor": [("Ганна", 30120), ("Ann", 12000)],
}
PENDING = {("City", "Ann"): 1}
runs = []


class Handler(BaseHTTPRequestHandler):
    def answer(self, status, body):
        data = json.dumps(body, ensure_ascii=False).encode()
        self.send_response(status)
        self.send_header("Content-Type", "application/json")
        self.send_header("Access-Control-Allow-Origin", "*")
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)

    def do_GET(self):
        url = urlparse(self.path)
        q = {k: v[0] for k, v in parse_qs(url.query).items()}
        road = q.get("road", "City")
        rows = BOARD.get(road, [])
        if url.path == "/v1/top":
            limit = max(1, min(100, int(q.get("limit", "10"))))
            entries = [{"rank": i + 1, "name": n, "score": s} for i, (n, s) in enumerate(rows[:limit])]
            return self.answer(200, {"road": road, "period": q.get("period", "all"), "day": "2027-01-03",
                                     "week": "2026-W53", "entries": entries})
        if url.path == "/v1/player":
            name = q.get("name", "")
            rank = next((i + 1 for i, (n, _) in enumerate(rows) if n == name), None)
            best = rows[rank - 1][1] if rank else None
            pending = PENDING.get((road, name), 0) + sum(1 for r in runs if r["road"] == road and r["name"] == name)
            return self.answer(200, {"name": name, "road": road, "best": best, "rank": rank, "pending": pending})
        if url.path.startswith("/v1/runs/"):
            return self.answer(200, {"id": int(url.path.rsplit("/", 1)[1]), "status": "pending"})
        self.answer(404, {"error": "There is nothing here."})

    def do_POST(self):
        if urlparse(self.path).path != "/v1/runs":
            return self.answer(404, {"error": "There is nothing here."})
        body = json.loads(self.rfile.read(int(self.headers.get("Content-Length", "0"))) or b"{}")
        runs.append(body)
        self.answer(202, {"id": len(runs), "status": "pending"})

    def do_OPTIONS(self):
        self.send_response(204)
        self.send_header("Access-Control-Allow-Origin", "*")
        self.send_header("Access-Control-Allow-Methods", "GET, POST, OPTIONS")
        self.send_header("Access-Control-Allow-Headers", "Content-Type")
        self.end_headers()

    def log_message(self, *args):
        pass


port = int(sys.argv[1]) if len(sys.argv) > 1 else 18090
server = ThreadingHTTPServer(("127.0.0.1", port), Handler)
print(f"listening on 127.0.0.1:{port}", flush=True)
server.serve_forever()
