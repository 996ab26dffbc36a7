"""Runs the worked examples of a Markdown page as a reader would type them.

An example is an indented block (four spaces). In a block of `$ ` lines (a terminal
transcript), `$ cat FILE` is followed by the file's lines, which are written to FILE; every
other `$ ` line is a command, run in one shell for the whole page, and the lines after it up to
the next `$ ` line are what it must print (stdout and stderr together). A block without `$ `
lines that runs `build/berrimax --headless` is a shell snippet that must exit 0. Everything runs in a
fresh folder where `build/berrimax` is the game under test, so the examples run as written.

Usage: doc_examples.py BERRIMAX PAGE.md...   exit 0 when every example of every page ran as shown
"""
import os
import subprocess
import sys
import tempfile


def blocks(text):
    """The indented blocks of a page, each a list of lines without the indent."""
    out, current = [], []
    for line in text.split("\n") + [""]:
        if line.startswith("    "):
            current.append(line[4:])
        elif line.strip() == "" and current:
            current.append("")
        else:
            while current and current[-1] == "":
                current.pop()
            if current:
                out.append(current)
            current = []
    while current and current[-1] == "":
        current.pop()
    if current:
        out.append(current)
    return out


def steps(page):
    """Files to write and commands with their expected output, in page order."""
    found = []
    for block in blocks(page):
        if any(line.startswith("$ ") for line in block):
            i = 0
            while i < len(block):
                line = block[i]
                if not line.startswith("$ "):
                    i += 1
                    continue
                rest = []
                i += 1
                while i < len(block) and not block[i].startswith("$ "):
                    rest.append(block[i])
                    i += 1
                while rest and rest[-1] == "":
                    rest.pop()
                command = line[2:]
                if command.startswith("cat ") and len(command.split()) == 2:
                    found.append(("file", command.split()[1], "\n".join(rest) + "\n"))
                else:
                    found.append(("command", command, "\n".join(rest)))
        elif any("build/berrimax --headless" in line for line in block):
            found.append(("snippet", "\n".join(block), None))
    return found


def run_page(berrimax, page_path):
    page = open(page_path, encoding="utf-8").read()
    todo = steps(page)
    failures = []
    with tempfile.TemporaryDirectory() as folder:
        os.makedirs(os.path.join(folder, "build"))
        os.symlink(os.path.abspath(berrimax), os.path.join(folder, "build", "berrimax"))
        env = dict(os.environ, HOME=folder + "/home", XDG_DATA_HOME=folder + "/data",
                   XDG_CONFIG_HOME=folder + "/config", XDG_CACHE_HOME=folder + "/cache", SDL_AUDIODRIVER="dummy")
        # One shell for the page: a command's status is kept across the markers, so `echo $?`
        # reads the command before it.
        script = ["__status=0"]
        expected = []
        for kind, what, want in todo:
            if kind == "file":
                with open(os.path.join(folder, what), "w", encoding="utf-8") as f:
                    f.write(want)
                continue
            n = len(expected)
            script.append(f"echo '@@step {n}'; (exit $__status)")
            if kind == "command":
                script.append(f"{what} 2>&1")
            else:
                script.append(f"( {what}\n) 2>&1; echo \"@@exit $?\"")
            script.append("__status=$?")
            expected.append((kind, what, want))
        result = subprocess.run(["bash", "-c", "\n".join(script)], cwd=folder, env=env, capture_output=True,
                                text=True, timeout=600)
        outputs = result.stdout.split("@@step ")[1:]
        if len(outputs) != len(expected):
            return [f"{page_path}: the examples stopped early: {result.stdout[-500:]} {result.stderr[-500:]}"]
        for (kind, what, want), chunk in zip(expected, outputs):
            got = chunk.split("\n", 1)[1] if "\n" in chunk else ""
            got = got.rstrip("\n")
            if kind == "command" and got != want:
                failures.append(f"{page_path}: `{what}` printed\n{got}\n--- instead of\n{want}")
            if kind == "snippet" and not got.endswith("@@exit 0"):
                failures.append(f"{page_path}: the example\n{what}\nfailed:\n{got}")
    return failures


def main():
    berrimax, pages = sys.argv[1], sys.argv[2:]
    failures = []
    for page in pages:
        failures += run_page(berrimax, page)
    for failure in failures:
        print("FAIL:", failure)
    if not failures:
        print("every example ran as written:", " ".join(pages))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
