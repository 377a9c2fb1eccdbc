#pragma once

#include "foundation/kx_event.h"

// Interface events without data, sent with DispatchEvent<T>() on the UI mediator.
namespace Plumvale2::UIService::Events {

class ClickTierButtonUpUIEvent : public KXUnity::Events::KXEvent {};
class ClickTierButtonDownUIEvent : public KXUnity::Events::KXEvent {};
class CloseBottomUIEvent : public KXUnity::Events::KXEvent {};
class OpenFullScreenMenuUIEvent : public KXUnity::Events::KXEvent {};
class CloseFullScreenMenuUIEvent : public KXUnity::Events::KXEvent {};
class OpenOverseerCollectionUIEvent : public KXUnity::Events::KXEvent {};
class OpenUpgradeUIEvent : public KXUnity::Events::KXEvent {};
// A rank-up that is not the last one.
class TreeRankUpUIEvent : public KXUnity::Events::KXEvent {};
// The last rank-up.
class MaxTreeRankUIEvent : public KXUnity::Events::KXEvent {};

}  // namespace Plumvale2::UIService::Events
