// The virtual printer's ESC/POS decoder: any byte stream a till or a stranger
// sends to the printer port is played on the emulated paper.
#include "data/print/decoder/escpos_decoder.h"
#include "gui_for_fuzzing.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    startGuiForFuzzing(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const EscPosDecoder decoder;
    (void)decoder.decode(QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size)));
    return 0;
}
