#!/usr/bin/env python3
"""kill -9 soak of the saved game: a scripted session keeps writing, and is killed at a
random moment, again and again, in one data folder.

    tools/soak/kill9_soak.py [--binary build/src/app/nimlet] [--cycles 200] [--seed N]

Each cycle starts the game headless in the main room with a script that writes a counter,
a text that names the same counter, and every tenth step a large text (so the write-ahead
log is folded back while it runs), and prints an acknowledgement after each step. A value
counts as flushed once its acknowledgement is on stdout: the store writes through, so a
Set that returned is in the file. After every kill the store is checked:

  corrupt  integrity_check is not "ok", or the game moved the file aside at its next start
  lost     the stored counter is below the last acknowledged one, or the text does not
           match the counter

Prints one line per problem and the totals; exits 1 when anything was corrupt or lost.
"""
import argparse
import os
import random
import select
import shutil
import signal
import sqlite3
import subprocess
import sys
import tempfile
import time

STEPS = 4000  # per cycle, far more than a cycle lives


def write_script(path, start):
    with open(path, "w") as f:
        for i in range(start, start + STEPS):
            f.write(f"wait 0.2 pref SOAK_COUNTER=int:{i}\n")
            f.write(f"pref SOAK_TEXT=string:step-{i}\n")
            if i % 10 == 0:
                f.write(f"pref SOAK_BIG=string:{'x' * 30000}{i}\n")
            f.write(f"print object SoakAck{i}\n")
        f.write("quit\n")


def stored(db_path):
    """(integrity, counter, text) of the store, or an error text as integrity."""
    try:
        con = sqlite3.connect(db_path, timeout=5)
        try:
            integrity = con.execute("PRAGMA integrity_check").fetchone()[0]
            rows = dict(con.execute("SELECT key, value FROM prefs WHERE key IN ('SOAK_COUNTER', 'SOAK_TEXT')"))
        finally:
            con.close()
    except sqlite3.Error as e:
        return f"sqlite error: {e}", None, None
    return integrity, rows.get("SOAK_COUNTER"), rows.get("SOAK_TEXT")


def moved_aside(data_dir):
    return sorted(n for n in os.listdir(data_dir) if ".corrupt-" in n or ".empty-" in n)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    repo = os.path.dirname(os.path.dirname(here))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--binary", default=os.path.join(repo, "build", "src", "app", "nimlet"))
    parser.add_argument("--cycles", type=int, default=200)
    parser.add_argument("--seed", type=int, default=None)
    parser.add_argument("--keep", action="store_true", help="keep the data folder")
    args = parser.parse_args()
    seed = args.seed if args.seed is not None else int(time.time())
    rng = random.Random(seed)

    work = tempfile.mkdtemp(prefix="nimlet-soak-")
    data_dir = os.path.join(work, "data")
    db_path = os.path.join(data_dir, "prefs.sqlite")
    script = os.path.join(work, "soak.script")
    env = dict(os.environ, SDL_AUDIODRIVER="dummy")
    corrupt = lost = acked_total = 0
    next_value = 1
    problems = []
    for cycle in range(1, args.cycles + 1):
        write_script(script, next_value)
        cmd = [args.binary, "--headless", "--fixed-dt", "0.0166667", "--data-dir", data_dir, "--scene", "Main",
               "--pref", "COMPLETE_TUTORIAL_NUMBER=int:99", "--frames", "100000000", "--script", script]
        proc = subprocess.Popen(cmd, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, env=env)
        kill_at = time.monotonic() + rng.uniform(0.05, 1.5)
        last_ack = None
        buffer = b""
        while True:
            left = kill_at - time.monotonic()
            if left <= 0 or proc.poll() is not None:
                break
            ready, _, _ = select.select([proc.stdout], [], [], left)
            if ready:
                chunk = os.read(proc.stdout.fileno(), 65536)
                if not chunk:
                    break
                buffer += chunk
        proc.send_signal(signal.SIGKILL)
        buffer += proc.stdout.read()  # what was written before the kill
        proc.wait()
        for line in buffer.decode(errors="replace").splitlines():
            if line.startswith("object SoakAck"):
                last_ack = int(line.split()[1][len("SoakAck"):])
        if proc.returncode != -signal.SIGKILL:
            problems.append(f"cycle {cycle}: the game ended by itself with {proc.returncode}")

        integrity, counter, text = stored(db_path) if os.path.exists(db_path) else ("no store", None, None)
        bad = integrity != "ok"
        if bad:
            corrupt += 1
            problems.append(f"cycle {cycle}: corrupt store: {integrity}")
        if last_ack is not None:
            acked_total += last_ack - next_value + 1
            if counter is None or counter < last_ack:
                lost += 1
                problems.append(f"cycle {cycle}: acknowledged {last_ack}, stored {counter}")
        if counter is not None and text is not None and text != f"step-{counter}" and \
                text != f"step-{counter - 1}":
            lost += 1
            problems.append(f"cycle {cycle}: counter {counter} but text {text!r}")
        if counter is not None:
            next_value = max(next_value, counter + 1)
        aside = moved_aside(data_dir)
        if aside:
            corrupt += 1
            problems.append(f"cycle {cycle}: the store was moved aside: {aside}")
            for name in aside:
                os.remove(os.path.join(data_dir, name))
        print(f"cycle {cycle}/{args.cycles}: acknowledged up to {last_ack}, stored {counter}, {integrity}",
              flush=True)

    # The game itself must open what the last kill left, without moving it aside.
    check = subprocess.run([args.binary, "--headless", "--data-dir", data_dir, "--frames", "2", "--scene", "Main"],
                           stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, env=env, text=True)
    if check.returncode != 0 or moved_aside(data_dir):
        corrupt += 1
        problems.append(f"final start: status {check.returncode}: {check.stderr.strip()}")

    for p in problems:
        print(p)
    print(f"soak: {args.cycles} kill -9 cycles (seed {seed}), {acked_total} flushed steps acknowledged, "
          f"{corrupt} corrupt stores, {lost} lost flushed values")
    if not args.keep:
        shutil.rmtree(work, ignore_errors=True)
    else:
        print(f"data kept in {data_dir}")
    return 1 if corrupt or lost else 0


if __name__ == "__main__":
    sys.exit(main())
