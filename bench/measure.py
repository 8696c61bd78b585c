#!/usr/bin/env python3
"""Whole-process measurements of the fo2epub tool against the floor. Run by bench/run.

Usage: measure.py BUILD_DIR WORK_DIR [--strict] [--quick]

Generates the books into WORK_DIR (once), then measures, best of 3 runs each:
- the floor (fo2epub_floor: one pugixml parse and one level-6 deflate of the FO),
- the tool, `fo2epub IN -o OUT`, as a whole process, with its peak resident memory,
and prints the ratio to the floor, the time for twice the input (with about 4,400, 100
and 10,000 bookmarks), the peak memory against the input size, the time for twice each
shape of gen_shapes.py that could grow quadratically (SVG ids, relative links), the peak
memory of many small blocks and of one image named many times, the renderer's MB/s and the
deflate level table (size and time of the standard book's XHTML at each level tried).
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
# one before), or one count whose peak memory is measured. Times and peaks are medians of
# RUNS runs, with their spread.
SCALING = {"svg-ids": (10000, 20000), "svg-repeat": (2500, 5000, 10000), "links": (20000, 40000)}
SCALING_QUICK = {"svg-ids": (2500, 5000), "svg-repeat": (625, 1250, 2500), "links": (5000, 10000)}
# shape: (count, quick count, limit, whether the limit is on peak / input or on the peak in MB)
MEMORY = {"blocks": (1000000, 100000, 4.0, "x"), "image": (2000, 500, 100.0, " MB")}
SHAPE_LABELS = {"svg-ids": "ids in one inline SVG", "svg-repeat": "one SVG id in many SVGs",
                "links": "relative external-destination links", "blocks": "sibling blocks, no bookmarks",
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
    """(seconds of each run, peak RSS bytes of each run) of the tool on one shape."""
    book = os.path.join(work, "shape.epub")
    times, peaks = [], []
    for _ in range(RUNS):
        if os.path.exists(book):
            os.remove(book)
        seconds, rss = run_measured([os.path.join(build, "fo2epub"), fo, "-o", book])
        times.append(seconds)
        peaks.append(rss)
    os.remove(book)
    return times, peaks


def run_child(argv):
    """Runs a process; returns (wall seconds, stdout)."""
    start = time.perf_counter()
    child = subprocess.Popen(argv, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    out, err = child.communicate()
    seconds = time.perf_counter() - start
    if child.returncode != 0:
        raise RuntimeError("%s failed (%d): %s" % (" ".join(argv), child.returncode, err.decode(errors="replace")))
    return seconds, out


def run_measured(argv):
    """Runs a process; returns (wall seconds, peak RSS bytes), the RSS of this child alone."""
    start = time.perf_counter()
    child = subprocess.Popen(argv, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    _, status, usage = os.wait4(child.pid, 0)
    seconds = time.perf_counter() - start
    err = child.stderr.read()
    child.stderr.close()
    child.returncode = os.waitstatus_to_exitcode(status)
    if child.returncode != 0:
        raise RuntimeError("%s failed (%d): %s" % (" ".join(argv), child.returncode, err.decode(errors="replace")))
    return seconds, usage.ru_maxrss * 1024


def floor_seconds(build, fo):
    best = None
    for _ in range(RUNS):
        _, out = run_child([os.path.join(build, "bench", "fo2epub_floor"), fo])
        seconds = float(out.split()[0])
        best = seconds if best is None else min(best, seconds)
    return best


def tool_run(build, fo, work):
    book = os.path.join(work, os.path.basename(fo)[:-3] + ".epub")
    best, peak = None, 0
    for _ in range(RUNS):
        if os.path.exists(book):
            os.remove(book)
        seconds, rss = run_measured([os.path.join(build, "fo2epub"), fo, "-o", book])
        best = seconds if best is None else min(best, seconds)
        peak = max(peak, rss)
    with zipfile.ZipFile(book) as z:
        bad = z.testzip()
        entries = len(z.namelist())
    if bad:
        raise RuntimeError("%s: entry %s is corrupt" % (book, bad))
    return best, peak, os.path.getsize(book), entries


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

    results = {}
    for name, path in paths.items():
        results[name] = tool_run(build, path, work)
        seconds, rss, epub, entries = results[name]
        print("%-12s FO %6.1f MB  tool %6.3f s  peak %6.1f MB (%.2fx FO)  EPUB %5.1f MB, %d entries"
              % (name, size[name] / 1e6, seconds, rss / 1e6, rss / size[name], epub / 1e6, entries), flush=True)
    floor = floor_seconds(build, paths["standard"])
    floor2 = floor_seconds(build, paths["standard-x2"])
    print("floor        standard %.3f s, standard-x2 %.3f s" % (floor, floor2))

    verdicts = []

    def target(label, value, limit, unit="x"):
        ok = value <= limit
        verdicts.append(ok)
        print("%-52s %6.2f%s  (target <= %.1f%s)  %s" % (label, value, unit, limit, unit, "met" if ok else "MISSED"))

    print()
    target("time / floor, standard book", results["standard"][0] / floor, 2.0)
    for base, label in (("standard", "4,400 -> 8,800 bookmarks"), ("bm100", "100 bookmarks"),
                        ("bm10k", "10,000 bookmarks")):
        grown = size[base + "-x2"] / size[base]
        target("time for %.2fx input, %s" % (grown, label), results[base + "-x2"][0] / results[base][0], 2.2)
    target("peak RSS / input, standard book", results["standard"][1] / size["standard"], 4.0)
    target("peak RSS / input, worst book", max(results[n][1] / size[n] for n in paths), 4.0)
    print("\nscaling and memory of single shapes (%d runs each):" % RUNS)
    for shape, counts in (SCALING_QUICK if quick else SCALING).items():
        previous = None
        for count in counts:
            times, _ = shape_runs(build, generate_shape(work, shape, count), work)
            print("  %-38s %7d  %s" % (SHAPE_LABELS[shape], count, spread(times)), flush=True)
            if previous:
                target("time for 2x, %s" % SHAPE_LABELS[shape], median(times) / previous, 2.2)
            previous = median(times)
    for shape, (count, quick_count, limit, unit) in MEMORY.items():
        fo = generate_shape(work, shape, quick_count if quick else count)
        _, peaks = shape_runs(build, fo, work)
        fo_size = os.path.getsize(fo)
        print("  %-38s %7d  FO %.1f MB, peak %s" % (SHAPE_LABELS[shape], quick_count if quick else count,
                                                     fo_size / 1e6, spread(peaks, 1e-6, " MB")), flush=True)
        if unit == "x":
            target("peak RSS / input, %s" % SHAPE_LABELS[shape], median(peaks) / fo_size, limit)
        else:
            target("peak RSS, %s" % SHAPE_LABELS[shape], median(peaks) / 1e6, limit, unit)
    print("\nthroughput, standard book: tool %.1f MB/s of FO, floor %.1f MB/s"
          % (size["standard"] / 1e6 / results["standard"][0], size["standard"] / 1e6 / floor))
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
