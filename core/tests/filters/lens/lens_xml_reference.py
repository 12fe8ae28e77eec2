#!/usr/bin/env python3
# An independent reading of the lensfun XML, compared record for record with the dump of
# the database the core carries (lens_data_test.cpp writes it).
#   lens_xml_reference.py DUMP XML_DIR
import os, sys
import xml.etree.ElementTree as ET
import numpy as np


def f32(text, default=0.0):
    return "%.9g" % float(np.float32(default if text is None else float(text)))


def untranslated(e, tag):
    return next(((x.text or "").strip() for x in e.findall(tag) if x.get("lang") is None), "")


def expected_lines(xml_dir):
    mounts, cams, lenses = {}, [], []
    for name in sorted(os.listdir(xml_dir), key=os.fsencode):
        if not name.endswith(".xml"):
            continue
        for e in ET.parse(os.path.join(xml_dir, name)).getroot():
            if e.tag == "mount":
                mounts[untranslated(e, "name")] = [(c.text or "").strip() for c in e.findall("compat")]
            elif e.tag == "camera":
                cams.append("C\t%s\t%s\t%s\t%s" % (untranslated(e, "maker"), untranslated(e, "model"),
                                                   (e.findtext("mount") or "").strip(),
                                                   f32(e.findtext("cropfactor"))))
            elif e.tag == "lens":
                ar = (e.findtext("aspect-ratio") or "3:2").strip()
                aspect = float(ar.split(":")[0]) / float(ar.split(":")[1]) if ":" in ar else float(ar)
                rows = ["L\t%s\t%s\t%s\t%s\t%s" % (untranslated(e, "maker"), untranslated(e, "model"),
                                                   "|".join((m.text or "").strip() for m in e.findall("mount")),
                                                   f32(e.findtext("cropfactor")), f32(max(aspect, 1.0)))]
                for cal in e.findall("calibration"):
                    for d in cal.findall("distortion"):
                        m = d.get("model")
                        terms = {"ptlens": ["a", "b", "c"], "poly3": ["k1"], "poly5": ["k1", "k2"]}[m]
                        c = [f32(d.get(t)) for t in terms] + ["0"] * (3 - len(terms))
                        rows.append("D\t%s\t%s\t%s" % (m, f32(d.get("focal")), "\t".join(c)))
                    for t in cal.findall("tca"):
                        m = t.get("model")
                        if m == "poly3":
                            c = [f32(t.get(k), dflt) for k, dflt in
                                 (("vr", 1), ("cr", 0), ("br", 0), ("vb", 1), ("cb", 0), ("bb", 0))]
                        else:
                            c = [f32(t.get("kr"), 1), "0", "0", f32(t.get("kb"), 1), "0", "0"]
                        rows.append("T\t%s\t%s\t%s" % (m, f32(t.get("focal")), "\t".join(c)))
                    for v in cal.findall("vignetting"):
                        rows.append("V\t" + "\t".join(f32(v.get(k)) for k in
                                                       ("focal", "aperture", "distance", "k1", "k2", "k3")))
                lenses.append(rows)
    out = ["M\t%s\t%s" % (k, "|".join(mounts[k])) for k in sorted(mounts, key=lambda s: s.encode())]
    out += cams
    for rows in lenses:
        # the loader keeps distortion, then TCA, then vignetting entries, each in order
        out += [rows[0]] + [r for r in rows if r[0] == "D"] + [r for r in rows if r[0] == "T"] + \
               [r for r in rows if r[0] == "V"]
    return out


def main():
    got = open(sys.argv[1], encoding="utf-8").read().splitlines()
    want = expected_lines(sys.argv[2])
    bad = [(i, g, w) for i, (g, w) in enumerate(zip(got, want)) if g != w]
    if len(got) != len(want):
        print("line counts differ: %d carried, %d in the XML" % (len(got), len(want)))
    for i, g, w in bad[:10]:
        print("line %d: carried %r, XML %r" % (i, g, w))
    if bad or len(got) != len(want):
        sys.exit(1)
    print("ok", len(got))


main()
