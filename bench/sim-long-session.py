#!/usr/bin/env python3
"""Types a long session through orvala-sim and prints its memory every 100 words.

The phrases (by default the English bundle's eval-phrases.txt, from its start) are typed one line
at a time through the keyboard's views, as a person would: their punctuation and digits through
the numbers pages, every 5th line followed by a word deleted (the swipe to the left), every 7th
by a visit to the numbers pages and back, every 11th by one to the emoji board and back, and
every 13th by a switch to the 1-D letters and back. After each line the script waits for
orvala-sim to have done it, and on passing each multiple of --every words prints the process's
resident set, its peak so far and its private dirty memory, read from /proc. A fresh device
($ORVALA_ROOT in a temporary folder) is used unless ORVALA_ROOT is set.

  bench/sim-long-session.py                     2,100 words, a line every 100 words
  bench/sim-long-session.py --words 500 --every 50
  bench/sim-long-session.py --text "one sentence to type" -- --noise 0.3
  bench/sim-long-session.py --sim OTHER/orvala-sim -- --keyboard OTHER/libOrvalaKeyboard.so

Arguments after "--" go to orvala-sim. The last line is orvala-sim's own summary (the words
written as intended).
"""

import argparse
import os
import queue
import shutil
import subprocess
import sys
import tempfile
import threading
import time
from pathlib import Path

HERE = Path(__file__).resolve().parent.parent
# orvala-sim's ":help" ends with the line of ":quit": once it is read, every line sent before
# the ":help" has been done.
SYNC_COMMAND = ":help"
SYNC_LINE = ":quit"


def memory_of(pid):
    """Resident set, its peak and private dirty memory of the process, in MiB."""
    fields = {}
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            name, _, value = line.partition(":")
            fields[name] = value.split()
    dirty = 0
    with open(f"/proc/{pid}/smaps_rollup") as rollup:
        for line in rollup:
            if line.startswith("Private_Dirty:"):
                dirty = int(line.split()[1])
    return int(fields["VmRSS"][0]) / 1024, int(fields["VmHWM"][0]) / 1024, dirty / 1024


def detours(line_number):
    """The commands that follow the line_number'th line (from 1)."""
    commands = []
    if line_number % 5 == 0:
        commands.append(":del")
    if line_number % 7 == 0:
        commands += [":numbers", ":numbers"]
    if line_number % 11 == 0:
        commands += [":emoji", ":emoji"]
    if line_number % 13 == 0:
        commands += [":mode", ":mode"]
    return commands


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0],
                                     epilog="arguments after -- go to orvala-sim")
    parser.add_argument("--sim", default=str(HERE / "build/release/tools/orvala-sim/orvala-sim"))
    parser.add_argument("--phrases", default=str(HERE / "build/release/bundle/en/eval-phrases.txt"))
    parser.add_argument("--text", help="type this one line instead of the phrases")
    parser.add_argument("--words", type=int, default=2100, help="words to type (default 2100)")
    parser.add_argument("--every", type=int, default=100, help="words between reports (default 100)")
    parser.add_argument("sim_args", nargs="*")
    args = parser.parse_args()

    if args.text is not None:
        lines = [args.text]
    else:
        with open(args.phrases, encoding="utf-8") as phrases:
            lines = [line.strip() for line in phrases if line.strip()]
    root = os.environ.get("ORVALA_ROOT")
    own_root = None
    if not root:
        own_root = tempfile.mkdtemp(prefix="orvala-session.")
        root = own_root
    env = dict(os.environ, ORVALA_ROOT=root)

    sim = subprocess.Popen([args.sim, *args.sim_args], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                           env=env, text=True, encoding="utf-8", bufsize=1)
    output = queue.Queue()

    def read_output():
        for out_line in sim.stdout:
            output.put(out_line.rstrip("\n"))
        output.put(None)

    threading.Thread(target=read_output, daemon=True).start()
    report = []

    def wait_for_sync():
        while True:
            out_line = output.get(timeout=600)
            if out_line is None:
                raise RuntimeError(f"orvala-sim ended early (exit {sim.wait()})")
            if out_line.strip().startswith(SYNC_LINE):
                return
            report.append(out_line)

    def send(text):
        sim.stdin.write(text + "\n")
        sim.stdin.flush()

    start = time.monotonic()

    def print_row(words):
        rss, peak, dirty = memory_of(sim.pid)
        print(f"{words:>6} {time.monotonic() - start:>8.1f} {rss:>8.1f} {peak:>9.1f} {dirty:>18.1f}",
              flush=True)

    print(f"{'words':>6} {'seconds':>8} {'RSS MiB':>8} {'peak MiB':>9} {'private dirty MiB':>18}", flush=True)
    status = 1
    try:
        typed = 0
        next_report = args.every
        line_number = 0
        while typed < args.words:
            line = lines[line_number % len(lines)]
            line_number += 1
            words = line.split()
            if args.text is None and typed + len(words) > args.words:
                words = words[: args.words - typed]
            send(" ".join(words))
            for command in detours(line_number) if args.text is None else []:
                send(command)
            send(SYNC_COMMAND)
            wait_for_sync()
            typed += len(words)
            if args.text is not None:
                break
            if typed >= next_report:
                print_row(typed)
                while next_report <= typed:
                    next_report += args.every
        if args.text is not None or typed % args.every != 0:
            print_row(typed)
        send(":quit")
        sim.stdin.close()
        for out_line in iter(lambda: output.get(timeout=600), None):
            report.append(out_line)
        status = sim.wait()
    finally:
        if sim.poll() is None:
            sim.kill()
            sim.wait()
        if own_root:
            shutil.rmtree(own_root, ignore_errors=True)
    intended = [line for line in report if line.startswith("words as intended")]
    print(intended[-1] if intended else "orvala-sim printed no summary")
    return status


if __name__ == "__main__":
    sys.exit(main())
