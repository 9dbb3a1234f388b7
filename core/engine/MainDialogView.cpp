#include "core/engine/MainDialogView.h"

#include "platform/files/UserDiffData.h"

#include <utility>

FileDialogRequest FileDialogRequest::InUserFolder(FileDialogKind kind, std::wstring title, const std::wstring& subFolder,
                                                  std::wstring fileName, std::wstring filter,
                                                  std::wstring defaultExtension)
{
    FileDialogRequest request;
    request.kind = kind;
    request.title = std::move(title);
    // The file name part only serves to form the folder's path.
    request.folder = GetFolderPart(CUserDiffData(L"Padwright", subFolder).GetDataPath(L"test"));
    request.fileName = std::move(fileName);
    request.filter = std::move(filter);
    request.defaultExtension = std::move(defaultExtension);
    return request;
}
