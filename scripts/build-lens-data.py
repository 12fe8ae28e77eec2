#!/usr/bin/env python3
# Builds the lens database the core carries: Debian's liblensfun-data-v1 XML (version_1)
# turned into one JSON text and stored as the gzip member "lensfun.json" (modification
# time 0, operating system 255), so two builds give the same bytes.
#
#   build-lens-data.py XML_DIR OUT.json.gz
#
# Files are read in byte order of their names and elements in document order. Maker and
# model texts are the ones without a `lang` attribute. An absent aspect ratio is the data's
# default 3:2; absent coefficients take the data's defaults (0, the TCA scales 1).
import gzip, io, json, os, subprocess, sys
import xml.etree.ElementTree as ET

DIST_TERMS = {"ptlens": ("a", "b", "c"), "poly3": ("k1",), "poly5": ("k1", "k2")}
TCA_TERMS = {"poly3": (("vr", 1.0), ("cr", 0.0), ("br", 0.0), ("vb", 1.0), ("cb", 0.0), ("bb", 0.0)),
             "linear": (("kr", 1.0), ("kb", 1.0))}
VIG_TERMS = ("focal", "aperture", "distance", "k1", "k2", "k3")


def number(text, default=0.0):
    return default if text is None else float(text)


def plain_text(element, tag):
    for e in element.findall(tag):
        if "lang" not in e.attrib:
            return (e.text or "").strip()
    return ""


def aspect_ratio(text):
    if text is None:
        return 1.5
    text = text.strip()
    if ":" in text:
        w, h = text.split(":", 1)
        return float(w) / float(h)
    return float(text)


def crop_factor(element):
    c = element.find("cropfactor")
    return None if c is None else float(c.text)


def lens_record(lens):
    dist, tca, vig = [], [], []
    for cal in lens.findall("calibration"):
        for d in cal.findall("distortion"):
            model = d.get("model")
            if model in DIST_TERMS:
                dist.append([model, number(d.get("focal"))] + [number(d.get(t)) for t in DIST_TERMS[model]])
        for t in cal.findall("tca"):
            model = t.get("model")
            if model in TCA_TERMS:
                tca.append([model, number(t.get("focal"))] + [number(t.get(k), v) for k, v in TCA_TERMS[model]])
        for v in cal.findall("vignetting"):
            if v.get("model") == "pa":
                vig.append([number(v.get(k)) for k in VIG_TERMS])
    a = lens.find("aspect-ratio")
    return {
        "maker": plain_text(lens, "maker"),
        "model": plain_text(lens, "model"),
        "mounts": [(m.text or "").strip() for m in lens.findall("mount")],
        "crop": crop_factor(lens),
        "aspect": aspect_ratio(None if a is None else a.text),
        "dist": dist,
        "tca": tca,
        "vig": vig,
    }


def package_version():
    try:
        return subprocess.run(["dpkg-query", "-W", "-f=${Version}", "liblensfun-data-v1"],
                              capture_output=True, text=True, check=True).stdout.strip()
    except (OSError, subprocess.CalledProcessError):
        return "unknown"


def build(xml_dir):
    compat, cameras, lenses = {}, [], []
    names = sorted((n for n in os.listdir(xml_dir) if n.endswith(".xml")), key=lambda n: n.encode())
    for name in names:
        root = ET.parse(os.path.join(xml_dir, name)).getroot()
        for element in root:
            if element.tag == "mount":
                compat[plain_text(element, "name")] = [(c.text or "").strip() for c in element.findall("compat")]
            elif element.tag == "camera":
                cameras.append([plain_text(element, "maker"), plain_text(element, "model"),
                                (element.findtext("mount") or "").strip(), crop_factor(element)])
            elif element.tag == "lens":
                lenses.append(lens_record(element))
    return {
        "source": "lensfun database, version_1 XML of Debian's liblensfun-data-v1 " + package_version(),
        "license": "CC BY-SA 3.0",
        "compat": compat,
        "cameras": cameras,
        "lenses": lenses,
    }


def main():
    xml_dir, out = sys.argv[1], sys.argv[2]
    text = json.dumps(build(xml_dir), ensure_ascii=False, separators=(",", ":")).encode("utf-8")
    buffer = io.BytesIO()
    with gzip.GzipFile(filename="lensfun.json", mode="wb", fileobj=buffer, mtime=0, compresslevel=9) as z:
        z.write(text)
    member = buffer.getvalue()
    assert member[9] == 255  # operating system "unknown"
    with open(out, "wb") as f:
        f.write(member)


if __name__ == "__main__":
    main()
