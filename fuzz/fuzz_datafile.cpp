// The data-file decoder on any bytes: it never fails other than by refusing,
// never produces more than its bound, and what it accepts stores and opens
// again as the same bytes.

#include "fuzzcheck.h"

#include "channels/channelcsv.h"
#include "image/memoryimage.h"
#include "io/compressor.h"
#include "io/datafile.h"

using namespace zr;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray stored(reinterpret_cast<const char *>(data), qsizetype(size));

    // The compressor alone: whatever a decode gives encodes and decodes to itself.
    QByteArray decoded = stored;
    if (DecodeData(decoded)) {
        FUZZ_CHECK(decoded.size() <= MaxDecodedSize);
        QByteArray encoded = decoded;
        if (EncodeData(encoded)) {
            QByteArray again = encoded;
            FUZZ_CHECK(DecodeData(again));
            FUZZ_CHECK(again == decoded);
        }
    } else {
        FUZZ_CHECK(decoded == stored); // a refused buffer is left as it was
    }

    // The data file: an accepted one holds one image, which is stored and
    // opened again unchanged; a refused one says why.
    const OpenResult opened = decodeDataFile(stored, Language::English, looksLikeChannelList);
    if (opened.status == OpenResult::Ok) {
        FUZZ_CHECK(opened.image.size() == Region::ImageSize);
        MemoryImage image;
        image.replace(opened.image);
        const QByteArray file = encodeDataFile(image);
        FUZZ_CHECK(!file.isEmpty());
        const OpenResult reopened = decodeDataFile(file, Language::English);
        FUZZ_CHECK(reopened.status == OpenResult::Ok);
        FUZZ_CHECK(reopened.image == opened.image);
    } else {
        FUZZ_CHECK(opened.image.isEmpty());
        FUZZ_CHECK(!opened.message.isEmpty());
    }
    return 0;
}
