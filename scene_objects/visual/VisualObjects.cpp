// Enters the visual, animated and media object classes into the object factory, one line
// per class: RegisterObjectClass<TFooObject>("foo");
#include "scene/ObjectFactory.h"
#include "scene_objects/visual/VideoObject.h"

void RegisterVisualObjects() {
    RegisterObjectClass<TVideoObject>("video");
    RegisterObjectClass<TFinishVideoWrapperObject>("finish_video_wrapper");
}
