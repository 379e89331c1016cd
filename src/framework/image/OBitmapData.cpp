/*
 * Frees the strip along with a record once users is 0.
 */
#include "framework/image/OBitmapData.h"

#include "framework/image/DibSection.h"

OBitmapData::~OBitmapData() {
    if (strip && strip->users == 0) {
        delete strip;
    }
}
