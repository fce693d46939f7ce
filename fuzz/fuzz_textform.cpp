// The radio text reader on any bytes, onto an image: it never fails loudly;
// a refused text leaves the image as it was and says why in short lines
// without control characters; a taken one leaves an image whose own text
// gives back the same bytes.

#include "fuzzcheck.h"

#include "image/memoryimage.h"
#include "textform/textexport.h"
#include "textform/textimport.h"

#include <QString>

using namespace zr;
using namespace zr::textform;

namespace {

void checkMessage(const QString &text)
{
    FUZZ_CHECK(!text.isEmpty());
    FUZZ_CHECK(text.size() < 1000);
    for (const QChar c : text)
        FUZZ_CHECK(c.unicode() >= 0x20 && c.unicode() != 0x7F);
}

void import(const QByteArray &text, Language lang)
{
    const MemoryImage before;
    MemoryImage image = before;
    const TextImport result = importText(text, image, before.bandLimits(), lang);
    if (!result.ok()) {
        FUZZ_CHECK(image.bytes() == before.bytes());
        FUZZ_CHECK(result.errors.size() <= MaxReportedErrors);
        for (const TextError &e : result.errors) {
            FUZZ_CHECK(e.line >= 0 && e.column >= 0);
            checkMessage(e.message);
        }
        return;
    }
    FUZZ_CHECK(result.moreErrors == 0);
    MemoryImage again;
    FUZZ_CHECK(importText(exportText(image), again, again.bandLimits(), lang).ok());
    FUZZ_CHECK(again.bytes() == image.bytes());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray text(reinterpret_cast<const char *>(data), qsizetype(size));
    import(text, Language::English);
    return 0;
}
