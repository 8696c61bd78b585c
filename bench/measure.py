#!/usr/bin/env python3
"""Whole-process measurements of the fo2epub tool against the floor. Run by bench/run.

Usage: measure.py BUILD_DIR WORK_DIR [--strict] [--quick]

Generates the books into WORK_DIR (once), then measures, each run a whole process:
- the floor (fo2epub_floor: one pugixml parse and one level-6 deflate of the FO), 5 runs,
- the tool, `fo2epub IN -o OUT --threads 1`, with its peak resident memory: the standard
  book 5 runs, each just after one of the floor's, the others 3,
- the standard book with 2, 4, 8 and every hardware thread (5 runs each), and the other
  books with 8 threads (3 runs each) and with every hardware thread (once, for the peak),
and prints the medians with their spread: the ratio to the floor on one core and on more
threads, the time for twice the input (with about 4,400, 100 and 10,000 bookmarks) at 1
and at 8 threads, the peak memory against the input size, the time for twice each shape of
gen_shapes.py that could grow quadratically (SVG ids, relative links, links that match an id
only ignoring case, one a chapter), the peak memory of
many small blocks, of blocks whose property values are all distinct and of one image named
many times, the renderer's MB/s and the deflate
level table (size and time of the standard book's XHTML at each level tried).
--strict exits 1 when a target is missed; --quick uses books a tenth the size.
"""
import json
import os
import struct
import subprocess
import sys
import time
import zipfile

# The level the package uses (DocumentZipper's default).
PACKAGE_LEVEL = 6

HERE = os.path.dirname(os.path.abspath(__file__))
RUNS = 3
FLOOR_RUNS = 5  # the standard book and the floor, for the ratio between them
THREADS = (2, 4, 8, 0)  # 0: every hardware thread

# name: gen_fo.py arguments. The standard pair doubles the chapters (and so the bookmarks);
# the 100 and 10,000 pairs keep their bookmarks and grow the paragraphs of each section
# until the file is twice as large (each section also has a fixed heading, list or table
# and footnote, hence 2 -> 8 rather than 2 -> 4).
BOOKS = {
    "standard": (400, 10, 8), "standard-x2": (800, 10, 8),
    "bm100": (10, 9, 355), "bm100-x2": (10, 9, 710),
    "bm10k": (1000, 9, 2), "bm10k-x2": (1000, 9, 8),
}
QUICK = {
    "standard": (40, 10, 8), "standard-x2": (80, 10, 8),
    "bm100": (10, 9, 36), "bm100-x2": (10, 9, 72),
    "bm10k": (1000, 9, 1), "bm10k-x2": (1000, 9, 6),
}

# The shapes of bench/gen_shapes.py: counts in a row double (each time is compared with the
# one before, in CPU time), or one count whose peak memory is measured. Times and peaks are
# medians of RUNS runs, with their spread.
SCALING = {"svg-ids": (10000, 20000), "svg-repeat": (2500, 5000, 10000), "links": (20000, 40000),
           "case-links": (4000, 8000)}
SCALING_QUICK = {"svg-ids": (2500, 5000), "svg-repeat": (625, 1250, 2500), "links": (5000, 10000),
                 "case-links": (1000, 2000)}
# shape: (count, quick count, limit, whether the limit is on peak / input or on the peak in MB)
MEMORY = {"blocks": (1000000, 100000, 3.0, "x"), "styles": (50000, 5000, 3.0, "x"),
          "image": (2000, 500, 100.0, " MB")}
SHAPE_LABELS = {"svg-ids": "ids in one inline SVG", "svg-repeat": "one SVG id in many SVGs",
                "links": "relative external-destination links", "blocks": "sibling blocks, no bookmarks",
                "styles": "blocks of distinct property values",
                "case-links": "chapters linked by ids of another case",
                "image": "one 200 KB image named"}


def generate(work, books):
    paths = {}
    for name, args in books.items():
        path = os.path.join(work, "%s-%d-%d-%d.fo" % ((name,) + args))
        if not os.path.exists(path):
            subprocess.run([sys.executable, os.path.join(HERE, "gen_fo.py")] + [str(a) for a in args] +
                           ["--output", path + ".tmp"], check=True)
            os.replace(path + ".tmp", path)
        paths[name] = path
    return paths


def generate_shape(work, shape, count):
    folder = os.path.join(work, "shapes")
    os.makedirs(folder, exist_ok=True)
    path = os.path.join(folder, "%s-%d.fo" % (shape, count))
    if not os.path.exists(path):
        subprocess.run([sys.executable, os.path.join(HERE, "gen_shapes.py"), shape, str(count), "--output",
                        path + ".tmp"], check=True)
        os.replace(path + ".tmp", path)
    return path


def median(values):
    ordered = sorted(values)
    middle = len(ordered) // 2
    return ordered[middle] if len(ordered) % 2 else (ordered[middle - 1] + ordered[middle]) / 2


def spread(values, scale=1.0, unit=" s"):
    return "median %.3f%s (%.3f-%.3f)" % (median(values) * scale, unit, min(values) * scale, max(values) * scale)


def shape_runs(build, fo, work):
    """(CPU seconds of each run, wall seconds of each, peak RSS bytes of each) of the tool on
    one shape, on one thread: CPU time shows how the work grows even on a busy machine."""
    book = os.path.join(work, "shape.epub")
    cpu, times, peaks = [], [], []
    for _ in range(RUNS):
        if os.path.exists(book):
            os.remove(book)
        seconds, rss = run_measured([os.path.join(build, "fo2epub"), fo, "-o", book, "--threads", "1"], cpu)
        times.append(seconds)
        peaks.append(rss)
    os.remove(book)
    return cpu, times, peaks


def run_child(argv):
    """Runs a process; returns (wall seconds, stdout)."""
    start = time.perf_counter()
    child = subprocess.Popen(argv, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    out, err = child.communicate()
    seconds = time.perf_counter() - start
    if child.returncode != 0:
        raise RuntimeError("%s failed (%d): %s" % (" ".join(argv), child.returncode, err.decode(errors="replace")))
    return seconds, out


def run_measured(argv, cpu=None):
    """Runs a process; returns (wall seconds, peak RSS bytes), the RSS of this child alone.
    Appends its CPU seconds (user and system) to `cpu` when given."""
    start = time.perf_counter()
    child = subprocess.Popen(argv, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    _, status, usage = os.wait4(child.pid, 0)
    seconds = time.perf_counter() - start
    err = child.stderr.read()
    child.stderr.close()
    child.returncode = os.waitstatus_to_exitcode(status)
    if child.returncode != 0:
        raise RuntimeError("%s failed (%d): %s" % (" ".join(argv), child.returncode, err.decode(errors="replace")))
    if cpu is not None:
        cpu.append(usage.ru_utime + usage.ru_stime)
    return seconds, usage.ru_maxrss * 1024


def floor_seconds(build, fo, runs):
    """The floor's seconds in each of `runs` runs."""
    times = []
    for _ in range(runs):
        _, out = run_child([os.path.join(build, "bench", "fo2epub_floor"), fo])
        times.append(float(out.split()[0]))
    return times


def tool_run(build, fo, work, threads=1, runs=RUNS):
    """(seconds of each run, peak RSS of each run, EPUB bytes, entries) of `fo2epub IN -o OUT
    --threads N`."""
    book = os.path.join(work, os.path.basename(fo)[:-3] + ".epub")
    times, peaks = [], []
    for _ in range(runs):
        if os.path.exists(book):
            os.remove(book)
        seconds, rss = run_measured([os.path.join(build, "fo2epub"), fo, "-o", book, "--threads", str(threads)])
        times.append(seconds)
        peaks.append(rss)
    with zipfile.ZipFile(book) as z:
        bad = z.testzip()
        entries = len(z.namelist())
    if bad:
        raise RuntimeError("%s: entry %s is corrupt" % (book, bad))
    return times, peaks, os.path.getsize(book), entries


def tool_against_floor(build, fo, work, runs):
    """tool_run's result for one thread and the floor's seconds, `runs` of each, alternating."""
    floors, times, peaks = [], [], []
    for _ in range(runs):
        floors += floor_seconds(build, fo, 1)
        run_times, run_peaks, epub, entries = tool_run(build, fo, work, 1, 1)
        times += run_times
        peaks += run_peaks
    return (times, peaks, epub, entries), floors


def micro_benchmarks(build):
    """MB/s of every micro-benchmark: ours, and the renderer's and archive's own when built."""
    rates = {}
    for name in ("fo2epub_bench", "html/fo2epub_bench_html", "zip/fo2epub_zip_bench"):
        bench = os.path.join(build, "bench", name)
        if not os.path.exists(bench):
            continue
        out = subprocess.run([bench, "--benchmark_format=json", "--benchmark_min_time=0.5"],
                             check=True, capture_output=True).stdout
        for b in json.loads(out)["benchmarks"]:
            if b.get("bytes_per_second"):
                rates[b["name"]] = b["bytes_per_second"] / 1e6
    return rates


def deflate_levels(build, book, work):
    """(level, compressed bytes, seconds) of the book's XHTML entries, each deflated alone."""
    probe = os.path.join(build, "bench", "fo2epub_deflate_levels")
    entries = os.path.join(work, "xhtml-entries.bin")
    total = 0
    with zipfile.ZipFile(book) as z, open(entries, "wb") as out:
        for info in z.infolist():
            if info.filename.endswith(".html"):
                data = z.read(info)
                out.write(struct.pack("<Q", len(data)))
                out.write(data)
                total += len(data)
    _, text = run_child([probe, entries])
    os.remove(entries)
    rows = [line.split() for line in text.decode().splitlines() if line.strip()]
    return total, [(int(level), int(size), float(seconds)) for level, size, seconds in rows]


def main(argv):
    strict, quick = "--strict" in argv, "--quick" in argv
    argv = [a for a in argv if not a.startswith("--")]
    if len(argv) != 2:
        sys.exit(__doc__)
    build, work = (os.path.abspath(a) for a in argv)
    os.makedirs(work, exist_ok=True)
    paths = generate(work, QUICK if quick else BOOKS)
    size = {n: os.path.getsize(p) for n, p in paths.items()}

    # Single-threaded first: the standard book FLOOR_RUNS times, each run just after one of the
    # floor's, so that a change in the machine's load moves both alike; the others RUNS times.
    results = {}
    floors = []
    for name, path in paths.items():
        if name == "standard":
            results[name], floors = tool_against_floor(build, path, work, FLOOR_RUNS)
        else:
            results[name] = tool_run(build, path, work, 1, RUNS)
        times, peaks, epub, entries = results[name]
        print("%-12s FO %6.1f MB  tool %s  peak %6.1f MB (%.2fx FO)  EPUB %5.1f MB, %d entries"
              % (name, size[name] / 1e6, spread(times), max(peaks) / 1e6, max(peaks) / size[name], epub / 1e6,
                 entries), flush=True)
    floor = median(floors)
    print("floor        standard %s" % spread(floors))

    # The standard book and the scaling pairs on more threads.
    threaded = {}
    for threads in THREADS:
        threaded[threads] = tool_run(build, paths["standard"], work, threads, FLOOR_RUNS)
        times, peaks, _, _ = threaded[threads]
        print("%-12s %3s threads  tool %s  peak %6.1f MB (%.2fx FO)"
              % ("standard", threads or "all", spread(times), max(peaks) / 1e6, max(peaks) / size["standard"]),
              flush=True)
    pairs = {}
    for name in paths:
        if name != "standard":
            pairs[name] = tool_run(build, paths[name], work, 8, RUNS)
    pairs["standard"] = threaded[8]
    # Every book once more on every hardware thread, for its peak: more threads hold more
    # chapters at once.
    widest = {name: tool_run(build, path, work, 0, 1) for name, path in paths.items() if name != "standard"}
    widest["standard"] = threaded[0]

    verdicts = []

    def target(label, value, limit, unit="x"):
        ok = value <= limit
        verdicts.append(ok)
        print("%-52s %6.2f%s  (target <= %.1f%s)  %s" % (label, value, unit, limit, unit, "met" if ok else "MISSED"))

    def report(label, value):
        print("%-52s %6.2f%s" % (label, value, "x"))

    print("\n(times are medians; the runs' spread is above)")
    target("time / floor, standard book, 1 thread", median(results["standard"][0]) / floor, 1.5)
    for threads in THREADS:
        ratio = median(threaded[threads][0]) / floor
        if threads == 8:
            target("time / floor, standard book, 8 threads", ratio, 0.5)
        else:
            report("time / floor, standard book, %s threads" % (threads or "all (%d)" % os.cpu_count()), ratio)
    for runs, threads in ((results, 1), (pairs, 8)):
        for base, label in (("standard", "4,400 -> 8,800 bookmarks"), ("bm100", "100 bookmarks"),
                            ("bm10k", "10,000 bookmarks")):
            grown = size[base + "-x2"] / size[base]
            target("time for %.2fx input, %s, %d thread%s" % (grown, label, threads, "s" if threads > 1 else ""),
                   median(runs[base + "-x2"][0]) / median(runs[base][0]), 2.2)
    target("peak RSS / input, standard book, 1 thread", max(results["standard"][1]) / size["standard"], 3.0)
    target("peak RSS / input, standard book, any threads",
           max(max(threaded[t][1]) for t in THREADS) / size["standard"], 3.0)
    worst = max(((max(r[n][1]) / size[n], n, t) for n in paths for r, t in ((results, "1"), (pairs, "8"),
                                                                            (widest, "all"))))
    target("peak RSS / input, worst book (%s, %s threads)" % worst[1:], worst[0], 3.0)
    print("\nscaling and memory of single shapes (%d runs each):" % RUNS)
    for shape, counts in (SCALING_QUICK if quick else SCALING).items():
        previous = None
        for count in counts:
            cpu, times, _ = shape_runs(build, generate_shape(work, shape, count), work)
            print("  %-38s %7d  CPU %s, wall %s" % (SHAPE_LABELS[shape], count, spread(cpu), spread(times)),
                  flush=True)
            if previous:
                target("CPU time for 2x, %s" % SHAPE_LABELS[shape], median(cpu) / previous, 2.2)
            previous = median(cpu)
    for shape, (count, quick_count, limit, unit) in MEMORY.items():
        fo = generate_shape(work, shape, quick_count if quick else count)
        _, _, peaks = shape_runs(build, fo, work)
        fo_size = os.path.getsize(fo)
        print("  %-38s %7d  FO %.1f MB, peak %s" % (SHAPE_LABELS[shape], quick_count if quick else count,
                                                     fo_size / 1e6, spread(peaks, 1e-6, " MB")), flush=True)
        if unit == "x":
            target("peak RSS / input, %s" % SHAPE_LABELS[shape], median(peaks) / fo_size, limit)
        else:
            target("peak RSS, %s" % SHAPE_LABELS[shape], median(peaks) / 1e6, limit, unit)
    print("\nthroughput, standard book: tool %.1f MB/s of FO, floor %.1f MB/s"
          % (size["standard"] / 1e6 / median(results["standard"][0]), size["standard"] / 1e6 / floor))
    try:
        total, levels = deflate_levels(build, os.path.join(work, os.path.basename(paths["standard"])[:-3] + ".epub"),
                                       work)
        print("\ndeflate levels, the standard book's XHTML (%.1f MB in its files, each deflated alone):" % (total / 1e6))
        print("  level   deflated      ratio   seconds")
        for level, deflated, seconds in levels:
            print("  %5d  %6.2f MB  %8.3f  %8.3f%s" % (level, deflated / 1e6, deflated / total, seconds,
                                                     "   <- the package's level" if level == PACKAGE_LEVEL else ""))
    except (RuntimeError, OSError, ValueError) as e:
        print("deflate level table failed: %s" % e)
    try:
        print("\nmicro-benchmarks (MB/s of input; BM_RenderWhole is the renderer alone on a 3.4 MB book):")
        for name, rate in micro_benchmarks(build).items():
            print("  %-44s %8.1f MB/s" % (name, rate))
    except (subprocess.CalledProcessError, OSError, ValueError) as e:
        print("micro-benchmarks failed: %s" % e)
    if strict and not all(verdicts):
        sys.exit(1)


if __name__ == "__main__":
    main(sys.argv[1:])
