// The transfer engine running the read kinds against the virtual radio on a scripted line, with a
// host that calls back into it. The input layout and the invariants are EngineScript.h's.

#include "EngineScript.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    rvnp4::fuzz::RunEngineInput(rvnp4::fuzz::EngineDirection::Read, {data, size});
    return 0;
}
