// The lens test's peer: liblensfun on the same lensfun data, built only for the tests.
//   lensfun_peer cameras   reads "maker<TAB>model" lines, prints the first camera found
//                          ("maker<TAB>model<TAB>mount<TAB>crop") or "-"
//   lensfun_peer lenses    prints every lens ("L" key line) and, at each calibrated focal
//                          length, lensfun's distortion ("D") and TCA ("T") terms, and its
//                          vignetting ("V") at each calibration's focal length and aperture
//                          with the distance 1000, and ("W") halfway between two
//                          calibrated focal lengths
#include <lensfun.h>

#include <cstdio>
#include <iostream>
#include <string>

namespace {

void print_lens_key(const lfLens* l) {
    std::printf("L\t%s\t%s\t%.9g\t", l->Maker ? l->Maker : "", l->Model ? l->Model : "", double(l->CropFactor));
    for (int i = 0; l->Mounts && l->Mounts[i]; ++i) std::printf("%s%s", i ? "|" : "", l->Mounts[i]);
    std::printf("\t%.9g\t%.9g\n", double(l->MinFocal), double(l->MaxFocal));
}

void print_lens(const lfLens* l) {
    print_lens_key(l);
    for (int i = 0; l->CalibDistortion && l->CalibDistortion[i]; ++i) {
        lfLensCalibDistortion d{};
        const float f = l->CalibDistortion[i]->Focal;
        if (!lf_lens_interpolate_distortion(l, f, &d)) continue;
        std::printf("D\t%d\t%.9g\t%.9g\t%.9g\t%.9g\n", int(d.Model), double(f), double(d.Terms[0]), double(d.Terms[1]),
                    double(d.Terms[2]));
    }
    for (int i = 0; l->CalibTCA && l->CalibTCA[i]; ++i) {
        lfLensCalibTCA t{};
        const float f = l->CalibTCA[i]->Focal;
        if (!lf_lens_interpolate_tca(l, f, &t)) continue;
        std::printf("T\t%d\t%.9g", int(t.Model), double(f));
        for (float v : t.Terms) std::printf("\t%.9g", double(v));
        std::printf("\n");
    }
    for (int i = 0; l->CalibVignetting && l->CalibVignetting[i]; ++i) {
        lfLensCalibVignetting v{};
        const float f = l->CalibVignetting[i]->Focal, a = l->CalibVignetting[i]->Aperture;
        if (!lf_lens_interpolate_vignetting(l, f, a, 1000.f, &v)) continue;
        std::printf("V\t%.9g\t%.9g\t%.9g\t%.9g\t%.9g\n", double(f), double(a), double(v.Terms[0]), double(v.Terms[1]),
                    double(v.Terms[2]));
        // Halfway to the next calibration's focal length, at this one's aperture.
        const lfLensCalibVignetting* next = l->CalibVignetting[i + 1];
        if (!next || next->Focal == f) continue;
        const float mid = (f + next->Focal) / 2.f;
        lfLensCalibVignetting w{};
        const bool found = lf_lens_interpolate_vignetting(l, mid, a, 1000.f, &w);
        std::printf("W\t%.9g\t%.9g\t%d\t%.9g\t%.9g\t%.9g\n", double(mid), double(a), found ? 1 : 0,
                    double(w.Terms[0]), double(w.Terms[1]), double(w.Terms[2]));
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    lfDatabase* db = lf_db_new();
    if (lf_db_load(db) != LF_NO_ERROR) return 3;
    const std::string mode = argv[1];
    if (mode == "cameras") {
        for (std::string line; std::getline(std::cin, line);) {
            const size_t tab = line.find('\t');
            const std::string maker = line.substr(0, tab), model = tab == std::string::npos ? "" : line.substr(tab + 1);
            const lfCamera** found = lf_db_find_cameras(db, maker.c_str(), model.c_str());
            if (found && found[0])
                std::printf("%s\t%s\t%s\t%.9g\n", found[0]->Maker, found[0]->Model, found[0]->Mount,
                            double(found[0]->CropFactor));
            else
                std::printf("-\n");
            lf_free(found);
        }
    } else if (mode == "lenses") {
        const lfLens* const* lenses = lf_db_get_lenses(db);
        for (int i = 0; lenses && lenses[i]; ++i) print_lens(lenses[i]);
    }
    lf_db_destroy(db);
    return 0;
}
