#pragma once
// A certificate authority a test makes with openssl, and a server certificate it signs:
// what a loopback HTTPS server of the test presents and the program trusts.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "run_tool.h"

namespace orvane::test {

inline bool run_openssl(const std::vector<std::string>& args) {
    std::vector<std::string> argv = {"openssl"};
    argv.insert(argv.end(), args.begin(), args.end());
    const ToolRun r = run_tool(argv);
    EXPECT_EQ(r.exit_code, 0) << r.err;
    return r.exit_code == 0;
}

// The elliptic-curve key of every certificate made here.
inline std::vector<std::string> with_new_key(std::vector<std::string> args, size_t at) {
    const std::vector<std::string> ec = {"-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes"};
    args.insert(args.begin() + long(at), ec.begin(), ec.end());
    return args;
}

// ca.pem (with ca.key) and server.pem (with server.key) in `dir`, the server's for
// `common_name` with the subject alternative name `alt_name` ("DNS:host" or
// "IP:127.0.0.1"); false when openssl failed.
inline bool make_test_authority(const std::filesystem::path& dir, const std::string& common_name,
                                const std::string& alt_name) {
    const auto p = [&](const char* name) { return (dir / name).string(); };
    std::ofstream(dir / "server.ext") << "subjectAltName=" << alt_name << "\nextendedKeyUsage=serverAuth\n";
    return run_openssl(with_new_key({"req", "-x509", "-keyout", p("ca.key"), "-out", p("ca.pem"), "-days", "2", "-subj",
                                     "/CN=Orvane test authority", "-addext", "basicConstraints=critical,CA:TRUE",
                                     "-addext", "keyUsage=critical,keyCertSign"},
                                    2)) &&
           run_openssl(with_new_key(
               {"req", "-keyout", p("server.key"), "-out", p("server.csr"), "-subj", "/CN=" + common_name}, 1)) &&
           run_openssl({"x509", "-req", "-in", p("server.csr"), "-CA", p("ca.pem"), "-CAkey", p("ca.key"),
                        "-CAcreateserial", "-out", p("server.pem"), "-days", "2", "-extfile", p("server.ext")});
}

}  // namespace orvane::test
