// The settings file's JSON values as the till reads them at start-up: the shop
// record ("TENANTINFO") and the VAT options ("VAT_OPTIONS"), and the JSON text
// reader under both. What reads must write back to text that reads the same.
#include "app/app_prefs.h"
#include "app/json_text.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    if (const auto json = parseJsonText(bytes);
        json && json->typeId() != QMetaType::QVariantMap && json->typeId() != QMetaType::QVariantList) {
        // A scalar written back as JSON reads as the same value.
        const auto again = parseJsonText(jsonText(*json));
        if (!again || *again != *json)
            std::abort();
    }
    const QString text = QString::fromUtf8(bytes);
    (void)decodeTenantInfo(text);
    (void)decodeVatOptions(text);
    return 0;
}
