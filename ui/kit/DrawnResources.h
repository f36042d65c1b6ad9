// How the drawings of a picture are stored as resources, in a form that a
// resource script includes as well as C++ code (Dpi.h builds on it).
//
// The drawing of bitmap resource id for scale k (kDrawnScales in Dpi.h,
// k = 0 for 100 %) has the number KIT_DRAWN_ID(id, k). At 100 % it is a
// BITMAP; at the larger scales a packed DIB (a BITMAP resource's data) of
// type KIT_DRAWN_TYPE. Resource compilers lay out data by type number, so a
// type above RT_MANIFEST (24) puts those drawings after everything a start
// at 100 % reads (pictures, icons, version, manifest), in pages it leaves
// alone.
#ifndef QUELLIX_KIT_DRAWN_RESOURCES_H
#define QUELLIX_KIT_DRAWN_RESOURCES_H

#define KIT_DRAWN_ID_STEP 1000
#define KIT_DRAWN_ID(id, k) ((id) + KIT_DRAWN_ID_STEP * (k))
#define KIT_DRAWN_TYPE 25

#endif
