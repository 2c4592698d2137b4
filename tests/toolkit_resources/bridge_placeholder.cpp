// Stands in for the ExifTool bridge's sources while they are not in the tree:
// the toolkit library's meta-object code for the bridge header refers to these
// two members, and this test reaches neither. Compiled only while no toolkit
// source defines them (see CMakeLists.txt).
#include "qv/exiftool.h"

qv::exif_response::~exif_response() = default;

void qv::exif_response::on_timeout() {}
