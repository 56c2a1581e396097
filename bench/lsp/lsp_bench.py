"""Times `dorvan --lsp` as an editor meets it: start to the initialize
answer, hover and completion answers, each the median of many, beside
`dorvan --tema DBEDIT` run whole from a shell; and the server's peak
memory (VmHWM) after reading a workspace of 1,000 .prg files."""
import json
import os
import statistics
import subprocess
import sys
import tempfile
import time

BIN, DATA = sys.argv[1], sys.argv[2]
RUNS = int(os.environ.get("LSP_BENCH_RUNS", "200"))


def frame(obj):
    body = json.dumps(obj).encode()
    return b"Content-Length: %d\r\n\r\n" % len(body) + body


class Server:
    def __init__(self, root):
        self.t0 = time.perf_counter()
        self.p = subprocess.Popen([BIN, "--lsp"], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                  env=dict(os.environ, DORVAN_DATA=DATA))
        self.id = 0
        self.root = root

    def notify_and_read(self, method, params):
        """A notification, and the first message the server sends back."""
        self.p.stdin.write(frame({"jsonrpc": "2.0", "method": method, "params": params}))
        self.p.stdin.flush()
        head = b""
        while not head.endswith(b"\r\n\r\n"):
            head += self.p.stdout.read(1)
        return json.loads(self.p.stdout.read(int(head.split(b":")[1])))

    def send(self, method, params, wait=True):
        msg = {"jsonrpc": "2.0", "method": method, "params": params}
        if wait:
            self.id += 1
            msg["id"] = self.id
        self.p.stdin.write(frame(msg))
        self.p.stdin.flush()
        while wait:
            head = b""
            while not head.endswith(b"\r\n\r\n"):
                head += self.p.stdout.read(1)
            n = int(head.split(b":")[1])
            reply = json.loads(self.p.stdout.read(n))
            if reply.get("id") == self.id:
                return reply

    def close(self):
        self.send("shutdown", None)
        self.send("exit", None, wait=False)
        self.p.wait()


def median_ms(f, runs):
    times = []
    for _ in range(runs):
        t = time.perf_counter()
        f()
        times.append((time.perf_counter() - t) * 1000)
    return statistics.median(times)


def main():
    with tempfile.TemporaryDirectory() as root:
        src = "PROCEDURE Main()\n   DBEDIT( 1, 2, 20, 70 )\n   ? Tot\nRETURN\n"
        path = os.path.join(root, "main.prg")
        with open(path, "w") as f:
            f.write(src)
        uri = "file://" + path
        starts = []
        for _ in range(max(RUNS // 10, 10)):
            t = time.perf_counter()
            s = Server(root)
            s.send("initialize", {"rootUri": "file://" + root})
            starts.append((time.perf_counter() - t) * 1000)
            s.close()
        s = Server(root)
        s.send("initialize", {"rootUri": "file://" + root})
        s.send("initialized", {}, wait=False)
        s.send("textDocument/didOpen", {"textDocument": {"uri": uri, "languageId": "clipper", "version": 1, "text": src}}, wait=False)
        at = {"textDocument": {"uri": uri}}
        hover = median_ms(lambda: s.send("textDocument/hover", dict(at, position={"line": 1, "character": 5})), RUNS)
        complete = median_ms(lambda: s.send("textDocument/completion", dict(at, position={"line": 2, "character": 8})), RUNS)
        s.close()
        tema = median_ms(lambda: subprocess.run([BIN, "--tema", "DBEDIT", "--tabla", "FUNCIONS"], cwd=DATA,
                                                stdout=subprocess.DEVNULL, check=True), max(RUNS // 10, 10))
        # A workspace of 1,000 programs of 40 functions each.
        for i in range(1000):
            with open(os.path.join(root, "p%04d.prg" % i), "w") as f:
                for j in range(40):
                    f.write("// Función %d del fichero %d.\nFUNCTION F%04d_%02d( a, b )\n   LOCAL x := a + b\nRETURN x\n\n" % (j, i, i, j))
        s = Server(root)
        s.send("initialize", {"rootUri": "file://" + root})
        t = time.perf_counter()
        s.send("initialized", {}, wait=False)
        s.send("textDocument/definition", dict(at, position={"line": 1, "character": 5}))  # answered after the scan
        scan = (time.perf_counter() - t) * 1000
        # An edit of a program with 200 calls: the diagnostics come back
        # after every key, looked up among the 40,000 functions.
        calls = "PROCEDURE Main()\n" + "".join(
            "   x := F%04d_01( 1 ) + Otra%d( 2 )\n" % (k, k) for k in range(100)) + "RETURN\n"
        edited = "file://" + os.path.join(root, "edit.prg")
        s.notify_and_read("textDocument/didOpen", {"textDocument": {
            "uri": edited, "languageId": "clipper", "version": 1, "text": calls}})
        version = [1]

        def edit():
            version[0] += 1
            s.notify_and_read("textDocument/didChange", {
                "textDocument": {"uri": edited, "version": version[0]},
                "contentChanges": [{"text": calls}]})
        diagnose = median_ms(edit, max(RUNS // 10, 10))
        with open("/proc/%d/status" % s.p.pid) as f:
            hwm = next(l for l in f if l.startswith("VmHWM")).split()[1]
        s.close()
    print("start to initialize answer: %.2f ms (median of %d)" % (statistics.median(starts), len(starts)))
    print("hover answer:      %.3f ms (median of %d)" % (hover, RUNS))
    print("completion answer: %.3f ms (median of %d)" % (complete, RUNS))
    print("dorvan --tema DBEDIT --tabla FUNCIONS, whole process: %.2f ms" % tema)
    print("workspace of 1,000 .prg (40,000 functions): read in %.0f ms, peak memory %s kB" % (scan, hwm))
    print("diagnostics after an edit of 200 calls in that workspace: %.2f ms" % diagnose)


main()
