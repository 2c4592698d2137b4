// Stands in for the ExifTool bridge's sources while they are not in the tree:
// qv_toolkit's generated meta-object code for the bridge header refers to
// these, and nothing in these tests reaches them. Only compiled when no
// source of the toolkit defines them (see CMakeLists.txt).
#include "qv/exiftool.h"

qv::exif_response::~exif_response() = default;

void qv::exif_response::on_timeout() {}
