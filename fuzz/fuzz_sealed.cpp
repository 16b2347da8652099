// Encrypted at-rest files made of the input: whatever their bytes, they are told apart and refused, never
// opened wrongly; and any content sealed opens to itself, bound as it was sealed.
#include "FuzzInput.h"
#include "store/SealedFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const FuzzInput in(data, size);
    // One key for the whole run, at the smallest cost: the format is what is tried here, not the derivation.
    static const std::unique_ptr<SetKey> key = SealedFile::deriveKey("fuzz", SealHeader::fresh(KeyCost{1, 8 * 1024}));
    static const SealBinding binding{"DATA.MDF", 3, ",\r\ngg/aa/yyyy\r\n"};

    SealHeader header;
    std::optional<SealBinding> bound;
    SealedFile::kindOf(in.bytes, &header, &bound);
    SealedFile::open(*key, in.bytes, "DATA.MDF");
    // The input after a header and a binding of this key, so the binding's counts and the stream are read.
    if (SealedFile::open(*key, key->header.bytes() + in.bytes, "DATA.MDF") ||
        SealedFile::open(*key, key->header.bytes() + binding.bytes() + in.bytes, "DATA.MDF"))
        __builtin_trap(); // nothing but a sealed file opens: the chance of a forged tag is nil
    const std::optional<SealedFile::Opened> back =
        SealedFile::open(*key, SealedFile::seal(*key, binding, in.bytes), "DATA.MDF");
    if (!back || back->plain != in.bytes || back->binding != binding)
        __builtin_trap();
    return 0;
}
