/*
 * Defines the exported version constants; the included declarations give them external linkage.
 */
#include "Wordloom/WordloomVersion.h"

const double WordloomVersionNumber = 1.0;
const unsigned char WordloomVersionString[] = "Wordloom 1.0";
