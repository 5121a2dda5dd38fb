// A request as a route sees it: whole, its headers and query already read within the server's limits.
#pragma once

#include <map>
#include <string>

namespace serverbase {

struct Request {
    std::string method;
    std::string path;  // decoded, without the query
    std::string clientAddress;
    std::map<std::string, std::string> headers;  // names in lower case
    std::map<std::string, std::string> query;
    std::string body;

    // Empty when absent.
    std::string Header(const std::string& lowerCaseName) const;
    std::string Query(const std::string& name) const;
};

}  // namespace serverbase
