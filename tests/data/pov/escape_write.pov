// Writes a file wherever target.inc says: outside the render folder, a render must refuse.
#version 3.7;
global_settings { assumed_gamma 1 }
#include "target.inc"
#fopen Out Target write
#write (Out, "escaped\n")
#fclose Out
camera { location <0, 0, -4> look_at 0 }
light_source { <0, 0, -10> color rgb 1 }
sphere { 0, 1 pigment { color rgb 1 } }
