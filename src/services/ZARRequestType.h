#pragma once

// What a request performs; stored on the request as an optional int, absent meaning WebRequest.
enum class ZARRequestType : int
{
    WebRequest = 0,     // one GET or POST whose body is read as text
    DownloadToFile = 1, // the endpoint is downloaded into the target file
    Custom = 2          // the subclass performs it
};
