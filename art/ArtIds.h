// Resource numbers of the program's pictures (shared by art.rc and the code).
#ifndef QUELLIX_ART_IDS_H
#define QUELLIX_ART_IDS_H

// Image list of the result rows and the verdict: index = IDB_STATUS0 + n.
#define IDB_STATUS0 101  // trace absent: award rosette
#define IDB_STATUS1 102  // trace found: beetle in a crosshair
#define IDB_STATUS2 103  // trace removed: beetle with a ticked box
#define IDB_STATUS3 104  // infected: red ball
#define IDB_STATUS4 105  // remnants: blue ball
#define IDB_STATUS5 106  // clean: green ball

// 16 x 16 legend balls.
#define IDB_LEGEND_RED 111
#define IDB_LEGEND_BLUE 112
#define IDB_LEGEND_GREEN 113

// 16 x 16 button pictures.
#define IDB_BTN_REFRESH 121
#define IDB_BTN_RUN 122

// Each picture above is drawn at 100 %; its drawings for 125, 150 and 200 %
// are numbered and typed as the widget layer asks (ui/kit/DrawnResources.h).

#endif
