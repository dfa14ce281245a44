#!/usr/bin/env python3
"""Times the program side by side with other tools on a synthetic corpus.

    run_bench.py BUILD_DIR [--quick] [--tree]

Builds the corpus (make_corpus.py) in a fresh temporary directory (TMPDIR
is honoured), checks that the program reads every file as OK, then runs
hyperfine for each row of the table, measures peak memory with GNU time,
counts system calls per file with strace, prints one table and removes the
directory. A missing peer is skipped with the command that installs it.

The programs run inside the corpus directories with the shell's `*` for
the names, so every tool gets the same arguments and pays for the same
expansion. Output goes to /dev/null for every tool.

Each row is one hyperfine run of the program beside its peers, repeated
BENCH_REPEATS times (at least 3); a ratio is given as the range over the
repetitions, with the machine's load average at the start of each. The big
photos are also timed cold, each run after dropping the page cache, where
the machine allows it (root and a writable /proc/sys/vm/drop_caches); the
table says when it does not. The program's own wildcard expansion ('*',
which the shell passes on) is timed over 10,000 and 100,000 names, hard
links of one small picture: a shell's `*` over that many fails with
"Argument list too long".

BENCH_RUNS (default 10) sets hyperfine's --runs. This is a benchmark, not
a test: it asserts nothing about time.

The tree line: 200,000 small pictures in 2,000 directories (--quick: a
tenth), walked by `zarizo --recursive --json` beside `exiftool -fast -json -r` and
`find -type f -exec cat {} +`, warm and, with BENCH_COLD=1 where the
process may write /proc/sys/vm/drop_caches, cold (the page cache dropped
before each run: on a shared machine that slows everyone, hence opt-in);
with the peak memory and the time per file at a tenth of the tree and at
the whole. `--tree` runs the tree line alone; BENCH_EXIFTOOL=0 leaves out
exiftool, which takes tens of milliseconds a file.
"""

import fcntl
import json
import os
import shlex
import shutil
import subprocess
import sys
import tempfile
import time
from pathlib import Path

HERE = Path(__file__).resolve().parent
RUNS = max(10, int(os.environ.get("BENCH_RUNS", "10")))
REPEATS = max(3, int(os.environ.get("BENCH_REPEATS", "3")))
COLD_RUNS = 3
WARMUP = 3
DROP_CACHES = "sync; echo 3 > /proc/sys/vm/drop_caches"
INSTALL_HINT = "apt-get install hyperfine jhead file time strace libimage-exiftool-perl"
JHEAD_RENAME = "jhead -n%Y%m%d-%H%M%S"


def say(text=""):
    print(text, flush=True)


def have(tool):
    return shutil.which(tool) is not None


def missing(tool, what):
    say(f"  {tool} is not installed: {what} skipped (Debian: {INSTALL_HINT})")


def sh(command, cwd):
    return subprocess.run(["sh", "-c", command], cwd=cwd, check=False,
                          stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def load_average():
    return os.getloadavg()[0]


def can_drop_caches():
    """Whether this machine lets the page cache be dropped (root, and a
    /proc/sys/vm/drop_caches that takes the write)."""
    return sh(DROP_CACHES, "/").returncode == 0


def hyperfine(name, commands, cwd, out_dir, prepare=None, runs=None, warmup=WARMUP):
    """Runs hyperfine over `commands` (a list of shell command lines) and
    returns their median times in seconds, None for a command that failed."""
    export = out_dir / f"{name}.json"
    argv = ["hyperfine", "--warmup", str(warmup), "--runs", str(runs or RUNS), "--style", "basic",
            "--export-json", str(export)]
    if prepare:
        argv += ["--prepare", prepare]
    if subprocess.run(argv + commands, cwd=cwd).returncode != 0:
        say(f"  hyperfine failed for {name}")
        return [None] * len(commands)
    results = json.loads(export.read_text())["results"]
    return [r["median"] for r in results]


def verify_corpus(zarizo, directory, expected):
    """Every file of `directory` must get one report line ending in OK."""
    names = sorted(os.listdir(directory))
    out = subprocess.run([zarizo] + names, cwd=directory, capture_output=True, check=False).stdout
    lines = out.splitlines()
    good = sum(1 for line in lines if line.rstrip().endswith(b"OK"))
    if len(names) != expected or good != expected or len(lines) != expected:
        sys.exit(f"corpus check failed in {directory}: {len(names)} files, {len(lines)} lines, "
                 f"{good} OK (expected {expected})")
    say(f"  {directory.name}/: {expected} files, every one read as OK")


def peak_rss_kb(command, cwd, scratch):
    """GNU time's %M (peak resident set, file pages that are mapped
    included) of one run of `command`, in KiB."""
    report = scratch / "time.out"
    sh(f"/usr/bin/time -f %M -o {shlex.quote(str(report))} {command} >/dev/null", cwd)
    try:
        return int(report.read_text().split()[-1])
    except (OSError, ValueError, IndexError):
        return None


def peak_anon_kb(argv, cwd):
    """The largest RssAnon (anonymous memory: heap, stack, copies; no
    mapped file pages) seen while `argv` runs, sampled about every 0.5 ms.
    A sampled peak can miss a peak shorter than that."""
    child = subprocess.Popen(argv, cwd=cwd, stdout=subprocess.DEVNULL,
                             stderr=subprocess.DEVNULL)
    status, peak = f"/proc/{child.pid}/status", 0
    while child.poll() is None:
        try:
            with open(status, "rb") as f:
                for line in f:
                    if line.startswith(b"RssAnon:"):
                        peak = max(peak, int(line.split()[1]))
        except OSError:
            pass
        time.sleep(0.0005)
    return peak


def syscalls(command, cwd, scratch, files):
    """strace -c -f over one run: (calls per file, the commonest calls)."""
    report = scratch / "strace.out"
    sh(f"strace -c -f -o {shlex.quote(str(report))} {command} >/dev/null", cwd)
    calls, total = {}, None
    for line in report.read_text().splitlines():
        fields = line.split()
        if len(fields) not in (5, 6) or not fields[3].isdigit():
            continue
        if fields[-1] == "total":
            total = int(fields[3])
        else:
            calls[fields[-1]] = int(fields[3])
    if total is None:
        return None, ""
    top = sorted(calls.items(), key=lambda kv: -kv[1])[:7]
    return total / files, ", ".join(f"{name} {n / files:.2f}" for name, n in top)


def wall_median(command, cwd, prepare, runs=5):
    """Median wall time in seconds of `command` (a shell line), each run
    after `prepare`, timed here: hyperfine is not needed."""
    times = []
    for _ in range(runs):
        sh(prepare, cwd)
        started = time.perf_counter()
        sh(command, cwd)
        times.append(time.perf_counter() - started)
    return sorted(times)[len(times) // 2]


def lock_cost_us(directory, picture, rounds=20000):
    """What taking a number under the directory's lock adds per picture, in
    microseconds: flock on the directory, the counter file's stamp and its
    bytes read again, the picture looked up again, the lock let go. Timed
    from Python, whose own overhead is included: an upper bound."""
    dfd = os.open(directory, os.O_RDONLY | os.O_DIRECTORY)
    try:
        started = time.perf_counter()
        for _ in range(rounds):
            fcntl.flock(dfd, fcntl.LOCK_EX | fcntl.LOCK_NB)
            os.stat("diziv.CNT", dir_fd=dfd, follow_symlinks=False)
            fd = os.open("diziv.CNT", os.O_RDONLY, dir_fd=dfd)
            os.read(fd, 65536)
            os.close(fd)
            os.stat(picture, dir_fd=dfd, follow_symlinks=False)
            fcntl.flock(dfd, fcntl.LOCK_UN)
        return (time.perf_counter() - started) / rounds * 1e6
    finally:
        os.close(dfd)


def make_tree(root, small, files, directories):
    """`files` small pictures, copies of the small corpus's files taken in
    turn, in `directories` leaf directories two levels deep (t00/d000/);
    returns the top directories in order."""
    sources = sorted(p for p in small.iterdir() if p.stat().st_size <= 16384)
    blobs = [(p.suffix, p.read_bytes()) for p in sources]
    tops = max(1, directories // 50)
    per_top = directories // tops
    per_dir = files // (tops * per_top)
    made, tree = 0, root / "tree"
    for t in range(tops):
        for d in range(per_top):
            leaf = tree / f"t{t:02d}" / f"d{d:03d}"
            leaf.mkdir(parents=True)
            for i in range(per_dir):
                suffix, data = blobs[made % len(blobs)]
                (leaf / f"p{i:04d}{suffix}").write_bytes(data)
                made += 1
    return tree, [tree / f"t{t:02d}" for t in range(tops)], made


def drop_caches():
    try:
        os.sync()
        with open("/proc/sys/vm/drop_caches", "w") as f:
            f.write("3\n")
        return True
    except OSError:
        return False


def tree_line(root, zarizo, small, quick, tools, scratch):
    files, directories = (20000, 200) if quick else (200000, 2000)
    say(f"\n== tree: {files:,} small pictures in {directories:,} directories")
    started = time.monotonic()
    tree, tops, made = make_tree(root, small, files, directories)
    say(f"  written in {time.monotonic() - started:.1f} s ({made:,} files)")
    tenth = tops[:max(1, len(tops) // 10)]
    tenth_files = made * len(tenth) // len(tops)
    z = shlex.quote(str(zarizo))
    rel = lambda paths: " ".join(shlex.quote(str(p.relative_to(root))) for p in paths)
    # One JSON object per file, as the peer writes JSON.
    ours = f"{z} --recursive --json {rel([tree])} >/dev/null"
    ours_tenth = f"{z} --recursive --json {rel(tenth)} >/dev/null"
    peers = [("find -exec cat", f"find {rel([tree])} -type f -exec cat {{}} + >/dev/null", None)]
    if os.environ.get("BENCH_EXIFTOOL") == "0":
        say("  exiftool: skipped (BENCH_EXIFTOOL=0)")
    elif have("exiftool"):
        peers.append(("exiftool -fast -json -r",
                      f"exiftool -fast -json -r {rel([tree])} >/dev/null 2>&1", "exiftool"))
    else:
        missing("exiftool", "the exiftool row")
    check = subprocess.run(f"{z} --recursive --no-progress {rel([tree])} | grep -c 'OK$'",
                           shell=True, cwd=root, capture_output=True, text=True)
    say(f"  zarizo --recursive: {check.stdout.strip()} of {made:,} lines end in OK")
    rows = []
    cold = os.environ.get("BENCH_COLD") == "1"
    for state in ("warm", "cold"):
        if state == "cold":
            if not cold:
                say("  cold: skipped (BENCH_COLD=1 drops the page cache before each run)")
                break
            if not drop_caches():
                say("  cold: skipped (the page cache cannot be dropped here)")
                break
        prepare = "sync" if state == "warm" else \
            "sync; echo 3 > /proc/sys/vm/drop_caches"
        runs = 3 if state == "warm" else 1
        t_all = wall_median(ours, root, prepare, runs)
        t_tenth = wall_median(ours_tenth, root, prepare, runs)
        rows.append((f"zarizo --recursive --json, {tenth_files:,} files ({state})", t_tenth,
                     t_tenth / tenth_files))
        rows.append((f"zarizo --recursive --json, {made:,} files ({state})", t_all, t_all / made))
        for label, command, _ in peers:
            # exiftool takes minutes over the whole tree: one run.
            t = wall_median(command, root, prepare, 1 if "exiftool" in label else runs)
            rows.append((f"{label}, {made:,} files ({state})", t, t / made))
    memory = []
    if tools["time"]:
        memory.append((f"zarizo --recursive --json, {tenth_files:,} files",
                       peak_rss_kb(ours_tenth.replace(" >/dev/null", ""), root, scratch)))
        memory.append((f"zarizo --recursive --json, {made:,} files",
                       peak_rss_kb(ours.replace(" >/dev/null", ""), root, scratch)))
    say("\n| tree | wall | per file |")
    say("|---|---|---|")
    for what, t, per in rows:
        say(f"| {what} | {t:.2f} s | {per * 1e6:.1f} us |")
    if memory:
        say("\n| peak memory, tree | KiB | MiB | goal |")
        say("|---|---|---|---|")
        for what, kb in memory:
            figure = "n/a | n/a" if kb is None else f"{kb} | {kb / 1024:.1f}"
            say(f"| {what} | {figure} | < 8 MB, flat |")
    shutil.rmtree(tree, ignore_errors=True)


def seconds(value):
    return "n/a" if value is None else f"{value * 1000:.1f} ms"


def main():
    if len(sys.argv) < 2 or sys.argv[1].startswith("-"):
        sys.exit(__doc__)
    build = Path(sys.argv[1]).resolve()
    quick = "--quick" in sys.argv[2:]
    zarizo, diziv = build / "zarizo", build / "diziv"
    scale = 10 if quick else 1
    n_large, n_jpeg, n_other = 400 // scale, 4000 // scale, 250 // scale
    n_small = n_jpeg + 4 * n_other
    n_raw, n_webp = 40 // scale, 400 // scale
    n_heic = 200 // scale

    say("Tools:")
    tools = {t: have(t) for t in ("hyperfine", "file", "jhead", "strace", "exiftool")}
    tools["time"] = os.access("/usr/bin/time", os.X_OK)
    for tool, found in tools.items():
        if not found:
            missing(tool, {"hyperfine": "all timings", "time": "peak memory",
                           "strace": "system-call counts"}.get(tool, "its rows"))
    if all(tools.values()):
        say("  hyperfine, file, jhead, exiftool, GNU time and strace found")

    root = Path(tempfile.mkdtemp(prefix="pixbench."))
    try:
        if "--tree" in sys.argv[2:]:
            say(f"\nCorpus in {root}:")
            subprocess.run([sys.executable, str(HERE / "make_corpus.py"), str(root), "--quick"],
                           check=True)
            (root / "scratch").mkdir()
            tree_line(root, zarizo, root / "small", quick, tools, root / "scratch")
            return
        run(root, zarizo, diziv, quick, tools, n_large, n_jpeg, n_other, n_small,
            n_raw, n_webp, n_heic)
    finally:
        shutil.rmtree(root, ignore_errors=True)


def run(root, zarizo, diziv, quick, tools, n_large, n_jpeg, n_other, n_small, n_raw, n_webp,
        n_heic):
    say(f"\nCorpus in {root}{' (quick: a tenth of the sizes)' if quick else ''}:")
    started = time.monotonic()
    subprocess.run([sys.executable, str(HERE / "make_corpus.py"), str(root)] +
                   (["--quick"] if quick else []), check=True)
    large, small, scratch = root / "large", root / "small", root / "scratch"
    rawweb = root / "rawweb"
    heic = root / "heic"
    scratch.mkdir()
    size_mb = lambda d: sum(f.stat().st_size for f in d.iterdir()) / 1e6
    say(f"  written in {time.monotonic() - started:.1f} s: large/ {size_mb(large):.0f} MB, "
        f"small/ {size_mb(small):.0f} MB, rawweb/ {size_mb(rawweb):.0f} MB")
    verify_corpus(zarizo, large, n_large)
    verify_corpus(zarizo, small, n_small)
    verify_corpus(zarizo, rawweb, n_raw + n_webp)
    verify_corpus(zarizo, heic, n_heic)

    z, d = shlex.quote(str(zarizo)), shlex.quote(str(diziv))
    rows = []  # (work, ours, peer, peer median, goal text, goal ratio)

    def timed(name, work, ours_cmd, peers, cwd, prepare=None, runs=None, warmup=WARMUP):
        """peers: [(label, command, tool it needs or None, goal text)]. The
        hyperfine run is repeated REPEATS times; each row keeps every
        repetition's medians and the load average before it."""
        say(f"\n== {name}")
        present = [p for p in peers if p[2] is None or tools[p[2]]]
        for label, _, tool, _ in peers:
            if tool is not None and not tools[tool]:
                missing(tool, f"the {label} row")
        repetitions = []  # (load, [medians])
        if tools["hyperfine"]:
            for n in range(REPEATS):
                load = load_average()
                medians = hyperfine(f"{name}-{n}", [ours_cmd] + [p[1] for p in present], cwd,
                                    scratch, prepare, runs, warmup)
                repetitions.append((load, medians))
        for i, (label, _, _, goal) in enumerate(peers):
            j = next((k for k, p in enumerate(present) if p[0] == label), None)
            pairs = [] if j is None else [(load, m[0], m[1 + j]) for load, m in repetitions]
            rows.append((work, label, pairs, goal))

    timed("info-large", f"Info, {n_large} camera JPEGs of 1-4 MB, warm", f"{z} *",
          [("cat", "cat * >/dev/null", None, "<= 0.95")], large)
    if can_drop_caches():
        timed("info-large-cold", f"Info, {n_large} camera JPEGs of 1-4 MB, cold", f"{z} *",
              [("cat", "cat * >/dev/null", None, "<= 0.8")], large, prepare=DROP_CACHES,
              runs=COLD_RUNS, warmup=0)
    else:
        say("\n== info-large-cold: dropping the page cache is not allowed here; skipped")
        rows.append((f"Info, {n_large} camera JPEGs of 1-4 MB, cold", "cat", None,
                     "<= 0.8 (not measured: the page cache cannot be dropped here)"))
    timed("info-small", f"Info, {n_small:,} small pictures of five formats", f"{z} *",
          [("cat", "cat * >/dev/null", None, "<= 0.45"),
           ("file -b", "file -b *", "file", "<= 0.05 (20x faster)")], small)
    # The RAW files' sensor data is never read: only their headers and Exif.
    timed("info-raw-webp", f"Info, {n_raw} camera RAW files of 12-24 MB and {n_webp} WebP",
          f"{z} *", [("exiftool -fast", "exiftool -fast -q -q *", "exiftool", "-")], rawweb)
    # jhead stops reading at the start of the scan; the verdict needs every
    # byte up to the end of the image, so cat over the same files is the
    # floor that reading them sets.
    timed("info-jpeg", f"Info, the {n_jpeg:,} small JPEGs", f"{z} *.jpg",
          [("jhead", "jhead *.jpg", "jhead", "<= 1.1"),
           ("cat", "cat *.jpg >/dev/null", None, "- (the floor: every byte read)")], small)
    # The peer reads the same two facts, size and date, and skips what it can.
    timed("info-heic", f"Info, {n_heic} HEIC photos of 1-3 MB", f"{z} *.heic",
          [("exiftool -fast", "exiftool -fast -q -ImageSize -DateTimeOriginal -ModifyDate *.heic",
            "exiftool", "<= 0.033 (30x faster)")], heic)
    # sync: the copy's dirty pages are written out before the timed run, not
    # during it, so neither side pays for them.
    fresh_copy = "rm -rf ren && mkdir ren && cp small/*.jpg ren/ && sync"
    timed("rename-jpeg", f"Rename, the {n_jpeg:,} small JPEGs, default template",
          f"cd ren && {d} *.jpg",
          [("jhead -n", f"cd ren && {JHEAD_RENAME} *.jpg", "jhead", "<= 2")], root,
          prepare=fresh_copy)

    # The lock under which numbers are given out: its cost per picture beside
    # the rename's own, and three runs at once over the same pictures.
    one_run = wall_median(f"cd ren && {d} *.jpg", root, fresh_copy)
    three_at_once = wall_median(
        f"cd ren && ({d} *.jpg & {d} *.jpg & {d} *.jpg & wait)", root, fresh_copy)
    renamed = [n for n in os.listdir(root / "ren") if n.endswith(".jpg")]
    lock_rows = []
    probe = root / "lockprobe"
    probe.mkdir()
    (probe / "diziv.CNT").write_bytes(b'"%D-%b-img%x.%e"\t"-"\t000123\t\r\n')
    (probe / "a.jpg").write_bytes(b"")
    per_picture_lock = lock_cost_us(probe, "a.jpg")
    lock_rows.append((f"Rename, {n_jpeg:,} small JPEGs, one run (wall, median of 5)",
                      f"{one_run * 1000:.1f} ms", f"{one_run / n_jpeg * 1e6:.1f} us"))
    lock_rows.append(("the lock's part: flock, stamp and read of the counter file, picture "
                      "looked up, unlock (Python-timed upper bound)", "-",
                      f"{per_picture_lock:.1f} us "
                      f"({per_picture_lock / (one_run / n_jpeg * 1e6) * 100:.0f}%)"))
    lock_rows.append((f"Rename, three runs at once over the same {n_jpeg:,} "
                      f"({len(renamed):,} pictures after)",
                      f"{three_at_once * 1000:.1f} ms", f"{three_at_once / n_jpeg * 1e6:.1f} us"))

    memory = []
    if tools["time"]:
        stars = " ".join(["*"] * 4)
        names_bytes = 4 * sum(len(n) + 1 + 8 for n in os.listdir(small))
        arg_max = os.sysconf("SC_ARG_MAX")
        m5 = peak_rss_kb(f"{z} *", small, scratch)
        memory.append((f"Info, small set, {n_small:,} arguments", m5, "< 4 MB, flat"))
        if names_bytes < arg_max:
            m20 = peak_rss_kb(f"{z} {stars}", small, scratch)
            memory.append((f"Info, small set, {4 * n_small:,} arguments (list 4 times)", m20,
                           "< 4 MB, flat"))
        else:
            say(f"  {4 * n_small} arguments ({names_bytes} bytes) exceed ARG_MAX {arg_max}: "
                "that line is skipped")
        memory.append((f"Info, large set, {n_large} arguments (mapped pages count)",
                       peak_rss_kb(f"{z} *", large, scratch), "< 4 MB"))
    anon = peak_anon_kb([str(zarizo)] + sorted(os.listdir(large)), large)
    memory.append((f"Info, large set, anonymous memory only (RssAnon, sampled)", anon,
                   "< 4 MB"))

    # The program's own wildcard over many names: hard links of one small
    # picture, 10,000 and 100,000 of them (also with --quick: the figure is
    # about the count).
    wildcard_rows = []
    # Links to every small JPEG in turn: a file takes at most 65,000 names.
    models = sorted(small.glob("*.jpg"))
    for count in (10_000, 100_000):
        many = root / f"many{count}"
        many.mkdir()
        for i in range(count):
            os.link(models[i % len(models)], many / f"w{i:06d}.jpg")
        elapsed = wall_median(f"{z} '*' >/dev/null", many, "true", runs=3)
        kb = peak_rss_kb(f"{z} '*'", many, scratch) if tools["time"] else None
        wildcard_rows.append((count, elapsed, kb))
        shutil.rmtree(many, ignore_errors=True)

    calls = []
    if tools["strace"]:
        per_file, top = syscalls(f"{z} *.jpg", small, scratch, n_jpeg)
        calls.append((f"Info, {n_jpeg:,} small JPEGs", per_file, top))
        sh(fresh_copy, root)
        per_file, top = syscalls(f"{d} *.jpg", root / "ren", scratch, n_jpeg)
        calls.append((f"Rename, {n_jpeg:,} small JPEGs", per_file, top))

    say("\n" + "=" * 72)
    say(f"Medians of hyperfine --warmup {WARMUP} --runs {RUNS} (cold: --runs {COLD_RUNS}, "
        f"no warmup), each run {REPEATS} times; ratio = ours / peer (below 1: ours is "
        "faster), as the range over the repetitions; load = the 1-minute load average "
        f"before each repetition ({os.cpu_count()} CPUs).")
    say("| work | ours | peer | peer's | ratio | goal | load |")
    say("|---|---|---|---|---|---|---|")
    for work, label, pairs, goal in rows:
        if not pairs or any(o is None or not p for _, o, p in pairs):
            say(f"| {work} | n/a | {label} | n/a | n/a | {goal} | |")
            continue
        ours = [o for _, o, _ in pairs]
        peer = [p for _, _, p in pairs]
        ratios = [o / p for _, o, p in pairs]
        span = lambda v, f: f"{f(min(v))}-{f(max(v))}"
        ratio = span(ratios, lambda r: f"{r:.2f}")
        if max(ratios) < 0.5:
            ratio += f" ({1 / max(ratios):.1f}-{1 / min(ratios):.1f}x faster)"
        loads = " ".join(f"{load:.1f}" for load, _, _ in pairs)
        say(f"| {work} | {span(ours, seconds)} | {label} | {span(peer, seconds)} | {ratio} | "
            f"{goal} | {loads} |")
    say("\n| rename under the directory's lock | time | per picture |")
    say("|---|---|---|")
    for what, total, per in lock_rows:
        say(f"| {what} | {total} | {per} |")
    if memory:
        say("\n| peak memory of zarizo | KiB | MiB | goal |")
        say("|---|---|---|---|")
        for what, kb, goal in memory:
            figure = "n/a | n/a" if kb is None else f"{kb} | {kb / 1024:.1f}"
            say(f"| {what} | {figure} | {goal} |")
    if wildcard_rows:
        say("\n| zarizo '*' (its own expansion) | time (median of 3) | per name | peak KiB | "
            "goal |")
        say("|---|---|---|---|---|")
        base = wildcard_rows[0][1] / wildcard_rows[0][0]
        for count, elapsed, kb in wildcard_rows:
            per = elapsed / count
            goal = "-" if count == wildcard_rows[0][0] else (
                f"<= 7 MB; per name within 10% of {wildcard_rows[0][0]:,} "
                f"(here {per / base * 100 - 100:+.0f}%)")
            say(f"| {count:,} names | {elapsed * 1000:.0f} ms | {per * 1e6:.1f} us | "
                f"{'n/a' if kb is None else kb} | {goal} |")
    for what, per_file, top in calls:
        if per_file is not None:
            say(f"\nsystem calls per file, {what}: {per_file:.1f} ({top})")
    tree_line(root, zarizo, small, quick, tools, scratch)
    say("\nThe figures vary with the load of the machine; compare runs made side by side.")


if __name__ == "__main__":
    main()
