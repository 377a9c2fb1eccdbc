#include "features/breaking_news/breaking_news_camera.h"

namespace BreakingNews {

void BreakingNewsCamera::SetRenderEnable(bool enable) { cullingMask = enable ? kNewsLayerMask : 0; }

}  // namespace BreakingNews
