// Writes an RGB display profile for ITU-R BT.2020 with Little CMS. The
// system's colour packages carry profiles for BT.709 and Adobe RGB, which the
// build copies, but none for BT.2020, so this one is made at build time.
//
//   make_bt2020_profile <output.icc>

#include <lcms2.h>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output.icc>\n", argv[0]);
        return 2;
    }

    // D65 white and the BT.2020 primaries (chromaticities from the Recommendation).
    const cmsCIExyY white = {0.3127, 0.3290, 1.0};
    const cmsCIExyYTRIPLE primaries = {
        {0.708, 0.292, 1.0},
        {0.170, 0.797, 1.0},
        {0.131, 0.046, 1.0},
    };

    // The inverse of the BT.2020 (= BT.709) camera curve: linear below 0.081,
    // a 1/0.45 power above. Parametric type 4: Y = (aX + b)^g for X >= d, else cX.
    const cmsFloat64Number params[5] = {1.0 / 0.45, 1.0 / 1.099, 0.099 / 1.099, 1.0 / 4.5, 0.081};
    cmsToneCurve* curve = cmsBuildParametricToneCurve(nullptr, 4, params);
    if (!curve) {
        std::fprintf(stderr, "cannot build the tone curve\n");
        return 1;
    }
    cmsToneCurve* curves[3] = {curve, curve, curve};
    cmsHPROFILE profile = cmsCreateRGBProfile(&white, &primaries, curves);
    cmsFreeToneCurve(curve);
    if (!profile) {
        std::fprintf(stderr, "cannot build the profile\n");
        return 1;
    }

    bool ok = true;
    cmsMLU* description = cmsMLUalloc(nullptr, 1);
    cmsMLU* copyright = cmsMLUalloc(nullptr, 1);
    ok = ok && cmsMLUsetASCII(description, "en", "US", "ITU-R BT.2020");
    ok = ok && cmsMLUsetASCII(copyright, "en", "US", "No copyright, use freely");
    ok = ok && cmsWriteTag(profile, cmsSigProfileDescriptionTag, description);
    ok = ok && cmsWriteTag(profile, cmsSigCopyrightTag, copyright);
    cmsMLUfree(description);
    cmsMLUfree(copyright);
    cmsSetDeviceClass(profile, cmsSigDisplayClass);
    cmsSetHeaderRenderingIntent(profile, INTENT_PERCEPTUAL);
    ok = ok && cmsMD5computeID(profile);
    ok = ok && cmsSaveProfileToFile(profile, argv[1]);
    cmsCloseProfile(profile);

    if (!ok) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
