"""Compares the words of two `pdftotext -bbox` outputs: the same words, page by page and in
the same order, each within 0.1 mm of the other's place (x and y of both corners)."""
import re
import sys

TOLERANCE_PT = 0.1 / 25.4 * 72
WORD = re.compile(r'<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">(.*?)</word>')


def pages(path):
    text = open(path, encoding="utf-8").read()
    return [[(m.group(5), tuple(float(m.group(i)) for i in range(1, 5))) for m in WORD.finditer(page)]
            for page in text.split("<page ")[1:]]


def main():
    linux, windows, name = sys.argv[1], sys.argv[2], sys.argv[3]
    a, b = pages(linux), pages(windows)
    faults = []
    if len(a) != len(b):
        faults.append(f"{len(a)} pages on Linux, {len(b)} on Windows")
    worst = 0.0
    words = 0
    for number, (pa, pb) in enumerate(zip(a, b), 1):
        if [w for w, _ in pa] != [w for w, _ in pb]:
            faults.append(f"page {number}: the words differ")
            continue
        for (word, ba), (_, bb) in zip(pa, pb):
            words += 1
            off = max(abs(x - y) for x, y in zip(ba, bb))
            worst = max(worst, off)
            if off > TOLERANCE_PT:
                faults.append(f"page {number}: \"{word}\" is {off / 72 * 25.4:.3f} mm off")
    if words == 0 and not faults:
        faults.append("no words at all")
    verdict = "FAIL" if faults else "ok"
    print(f"{verdict} {name}: {words} words, largest difference {worst / 72 * 25.4:.3f} mm")
    for fault in faults[:10]:
        print("   ", fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
