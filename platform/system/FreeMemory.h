// Memory the program has freed but the C library's allocator still holds, handed back to the
// system. The allocator keeps what a program frees for its next requests, and a block still in
// use above freed ones keeps the whole heap from shrinking: a resident program would stay as
// large as the largest thing it ever did, such as a script that built millions of small values.
#pragma once

namespace platform {

// Hands the allocator's free memory back to the system when it holds enough of it to be worth
// a pass over its free lists, and otherwise only looks (some microseconds). Any thread may call
// it; a call while another is at work returns at once. Not for a hot loop.
void GiveBackFreeMemory();

}  // namespace platform
