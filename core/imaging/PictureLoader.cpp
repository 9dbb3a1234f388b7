#include "core/imaging/PictureLoader.h"

#include "core/imaging/ISImageEx.h"
#include "platform/system/UiDispatcher.h"

#include <functional>
#include <new>

namespace {

// Reads the file's picture into a bitmap on the calling thread and, unless the stop flag was
// raised meanwhile, posts it to the UI thread for the receiver, if that is still there then. The
// bitmap is empty when the file cannot be read or memory ran out; when memory is too short even
// to post it, nothing arrives.
void ReadAndHandOver(const std::filesystem::path& path, const std::atomic<bool>& stop,
                     const std::weak_ptr<CPictureLoader::Receiver>& receiver)
{
    try {
        auto picture = std::make_shared<CQuickBitmap>();
        try {
            CISImageEx image;
            if (image.ReadFromFile(path, nullptr, &stop) == CISImageEx::kResultOk && image.HasPixels())
                picture->FromRGB24(image.Pixels(), image.m_nWidth, image.m_nHeight, &stop);
        } catch (const std::bad_alloc&) {
            picture->Free();
        }
        platform::UiDispatcher* dispatcher = platform::GetUiDispatcher();
        if (stop || !dispatcher)
            return;
        // On the UI thread, where the loader gives a read up: a receiver still there means the
        // read was not given up.
        dispatcher->Post([receiver, picture] {
            if (const std::shared_ptr<CPictureLoader::Receiver> current = receiver.lock())
                (*current)(*picture);
        });
    } catch (const std::bad_alloc&) {
        // Nothing arrives: the window goes on without the picture.
    }
}

}  // namespace

CPictureLoader::~CPictureLoader()
{
    Abandon();
}

void CPictureLoader::Start(const std::filesystem::path& path, Receiver receiver)
{
    Abandon();
    m_stop = false;
    m_receiver = std::make_shared<Receiver>(std::move(receiver));
    m_thread = std::thread(ReadAndHandOver, path, std::cref(m_stop), std::weak_ptr<Receiver>(m_receiver));
}

void CPictureLoader::Abandon()
{
    m_receiver.reset();
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
}
