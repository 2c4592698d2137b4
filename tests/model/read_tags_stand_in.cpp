// Until the bridge's tag operations are in, the model's default reader needs
// a definition to link. These tests never reach it.
#include "qv/exiftool.h"

#include <QtGlobal>

exif_tag_map qv::exiftool::read_tags(const QString&, bool, bool)
{
    qFatal("read_tags is not available in this build");
    return {};
}
