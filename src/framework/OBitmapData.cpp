/*
 * Deletes the strip along with image data once no users remain.
 */
#include "framework/OBitmapData.h"

#include "framework/DibSection.h"

OBitmapData::~OBitmapData() {
    if (strip && strip->users == 0) {
        delete strip;
    }
}
