#!/usr/bin/python3
"""Radio texts rewritten by the YAML tools people use, read back byte-exact.

For random images (bytes at random, and radios with programmed channels and
a few stray bytes), the program's export is loaded and dumped again by PyYAML
(its default style, unsorted keys, indent 4, flow style, every scalar
double-quoted), by ruamel.yaml in its safe mode and through JSON, with no
edit at all; each rewritten text is imported onto the default data file and
onto another image, and must give back exactly the image's 4096 bytes.

Not part of the test suite: it needs python3-yaml and python3-ruamel.yaml
(Debian: apt-get install python3-yaml python3-ruamel.yaml).

    scripts/check-yaml-tools.py [--cli build/bin/zr740uv-cli] [--images 200] [--seed 1]
"""

import argparse
import io
import json
import os
import random
import subprocess
import sys
import tempfile

import yaml
from ruamel.yaml import YAML

CTCSS = ("67.0 69.3 71.9 74.4 77.0 79.7 82.5 85.4 88.5 91.5 94.8 97.4 100.0 103.5 107.2 110.9 "
         "114.8 118.8 123.0 127.3 131.8 136.5 141.3 146.2 151.4 156.7 159.8 162.2 165.5 167.9 "
         "171.3 173.8 177.3 179.9 183.5 186.2 189.9 192.8 196.6 199.5 203.5 206.5 210.7 218.1 "
         "225.7 229.1 233.6 241.8 250.3 254.1").split()
DCS = "023 025 026 031 032 036 043 047 051 053 054 065 071 072 073 074 114 115 116 122".split()
CHOICES = {
    "tx_power": ["Low", "High"], "scan_add": ["No", "Yes"], "bandwidth": ["Wide", "Narrow"],
    "bcl": ["Off", "Carrier", "QT/DQT"], "ptt_id": ["Off", "BOT", "EOT", "BOTH"],
    "scrambler_no": [str(n) for n in range(1, 9)], "vox": ["Off", "On"],
    "compander": ["Off", "On"], "scrambler": ["Off", "On"],
    "opt_signal": ["None", "DTMF", "5-Tone", "MSK"],
}
OPTIONS = {
    "squelch": [str(n) for n in range(10)], "step": ["5K", "6.25K", "10K", "12.5K", "25K"],
    "time_out": ["Off", "30s", "60s", "270s"], "wait_time": ["0.3", "0.5", "1", "12"],
    "priority": ["None", "1", "64", "128"], "roger_beep": ["Off", "On"],
}


def run(cli, *args, stdin=None):
    return subprocess.run([cli, *args], input=stdin, capture_output=True)


def frequency(rng):
    lower, span = rng.choice([(134, 42), (400, 80)])
    step = rng.choice([500, 625])
    units = lower * 100000 + step * rng.randrange(span * 100000 // step)
    return "%d.%05d" % (units // 100000, units % 100000)


def tone(rng):
    kind = rng.randrange(3)
    if kind == 0:
        return "None"
    if kind == 1:
        return rng.choice(CTCSS)
    return "D%s%s" % (rng.choice(DCS), rng.choice("NI"))


def plausible_text(rng):
    """A partial radio text: some programmed channels and a few settings."""
    lines = ["format: zr740-radio-text", "version: 1", "channels:"]
    for n in range(1, 129):
        if rng.randrange(3) == 0:
            continue
        rx = frequency(rng)
        lines.append("  %d:" % n)
        lines.append("    rx: %s" % rx)
        lines.append('    tx: "%s"' % (rx if rng.randrange(4) else ""))
        lines.append('    decode: "%s"' % tone(rng))
        lines.append('    encode: "%s"' % tone(rng))
        for key, entries in CHOICES.items():
            if key != "ptt_id":
                lines.append('    %s: "%s"' % (key, rng.choice(entries)))
        if rng.randrange(2):
            lines.append('    name: "CH%-4d"' % n)
    lines.append("optional_features:")
    for key, entries in OPTIONS.items():
        lines.append('  %s: "%s"' % (key, rng.choice(entries)))
    return ("\n".join(lines) + "\n").encode()


def make_image(cli, rng, folder, index):
    """The 4096 bytes of image `index`, kept as FILE.dat in `folder`."""
    dat = os.path.join(folder, "image%d.dat" % index)
    binary = os.path.join(folder, "image%d.bin" % index)
    if index % 3 == 0:
        data = bytearray(rng.randrange(256) for _ in range(4096))
    else:
        result = run(cli, "import-yaml", "-q", "-", dat, stdin=plausible_text(rng))
        if result.returncode != 0:
            sys.exit("the plausible text was refused:\n" + result.stderr.decode())
        run(cli, "decode", dat, "-o", binary)
        data = bytearray(open(binary, "rb").read())
        for _ in range(rng.randrange(8)):
            data[rng.randrange(4096)] = rng.randrange(256)
    open(binary, "wb").write(bytes(data))
    if run(cli, "encode", binary, "-o", dat).returncode != 0:
        sys.exit("cannot encode image %d" % index)
    return bytes(data), dat


def ruamel_dump(data):
    out = io.StringIO()
    YAML(typ="safe").dump(data, out)
    return out.getvalue()


REWRITES = {
    "PyYAML default": lambda d: yaml.safe_dump(d),
    "PyYAML unsorted": lambda d: yaml.safe_dump(d, sort_keys=False),
    "PyYAML indent 4": lambda d: yaml.safe_dump(d, indent=4),
    "PyYAML flow": lambda d: yaml.safe_dump(d, default_flow_style=True),
    "PyYAML double-quoted": lambda d: yaml.safe_dump(d, default_style='"'),
    "ruamel.yaml safe": ruamel_dump,
    "JSON": lambda d: json.dumps(d, indent=1),
}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--cli", default=os.path.join("build", "bin", "zr740uv-cli"))
    parser.add_argument("--images", type=int, default=200)
    parser.add_argument("--seed", type=int, default=1)
    args = parser.parse_args()
    rng = random.Random(args.seed)
    failures = 0
    imports = 0
    with tempfile.TemporaryDirectory() as folder:
        images = [make_image(args.cli, rng, folder, i) for i in range(args.images)]
        for i, (expected, dat) in enumerate(images):
            text = run(args.cli, "export-yaml", dat).stdout
            data = yaml.safe_load(text)
            if data != YAML(typ="safe").load(text):
                print("image %d: PyYAML and ruamel.yaml read the export differently" % i)
                failures += 1
            # JSON: what json.loads gives back (integer keys become strings).
            for name, rewrite in REWRITES.items():
                rewritten = rewrite(json.loads(json.dumps(data)) if name == "JSON" else data)
                other = images[(i + 1) % len(images)][1]
                for target, start in (("default", None), ("another image", other)):
                    path = os.path.join(folder, "target.dat")
                    if os.path.exists(path):
                        os.remove(path)
                    if start:
                        open(path, "wb").write(open(start, "rb").read())
                    result = run(args.cli, "import-yaml", "-q", "-", path,
                                 stdin=rewritten.encode())
                    imports += 1
                    got = None
                    if result.returncode == 0:
                        run(args.cli, "decode", path, "-o", path + ".bin")
                        got = open(path + ".bin", "rb").read()
                    if got != expected:
                        failures += 1
                        where = [a for a in range(4096) if got and got[a] != expected[a]]
                        print("image %d, %s, onto %s: %s" % (
                            i, name, target, result.stderr.decode().strip()[:2000] or
                            "bytes differ at " + ", ".join("0x%03X" % a for a in where[:10])))
    print("%d images, %d imports of rewritten texts, %d not byte-exact" %
          (args.images, imports, failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
