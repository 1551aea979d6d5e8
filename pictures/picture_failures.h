#ifndef PELKOR_PICTURES_PICTURE_FAILURES_H_
#define PELKOR_PICTURES_PICTURE_FAILURES_H_

// The reasons a picture cannot be shown, short enough to stand beside its thumbnail's place.
inline constexpr const char* kUnreadablePicture = "A képfájl nem olvasható.";
inline constexpr const char* kUnknownPictureFormat = "A fájl nem JPEG, PNG, GIF vagy WebP kép.";
inline constexpr const char* kDamagedPicture = "A kép sérült vagy csonka.";
inline constexpr const char* kTooLargePicture = "A kép túl nagy.";

#endif  // PELKOR_PICTURES_PICTURE_FAILURES_H_
