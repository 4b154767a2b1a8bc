// Typed stacks. A stack never owns its elements.
#include "bindings/core/types.h"
#include "bindings/tls/families.h"

namespace bindings::tls {

constexpr Family stacks_table = {
    bind<"sk_X509_new_null", +[] { return sk_X509_new_null(); }, CertStack()>(),
    bind<"sk_X509_NAME_new_null", +[] { return sk_X509_NAME_new_null(); }, X509NameStack()>(),
    bind<"sk_X509_EXTENSION_new_null", +[] { return sk_X509_EXTENSION_new_null(); }, ExtensionStack()>(),
    bind<"sk_X509_free", +[](CertStack::C stack) { return sk_X509_free(stack); }, Void(CertStack)>(),
    bind<"sk_X509_NAME_free", +[](X509NameStack::C stack) { return sk_X509_NAME_free(stack); },
         Void(X509NameStack)>(),
    bind<"sk_X509_EXTENSION_free", +[](ExtensionStack::C stack) { return sk_X509_EXTENSION_free(stack); },
         Void(ExtensionStack)>(),
    bind<"sk_X509_num", +[](CertStack::C stack) { return sk_X509_num(stack); }, Int(CertStack)>(),
    bind<"sk_X509_REVOKED_num", +[](RevokedStack::C stack) { return sk_X509_REVOKED_num(stack); },
         Int(RevokedStack)>(),
    bind<"sk_X509_NAME_num", +[](X509NameStack::C stack) { return sk_X509_NAME_num(stack); },
         Int(X509NameStack)>(),
    bind<"sk_X509_EXTENSION_num", +[](ExtensionStack::C stack) { return sk_X509_EXTENSION_num(stack); },
         Int(ExtensionStack)>(),
    bind<"sk_SSL_CIPHER_num", +[](SslCipherStack::C stack) { return sk_SSL_CIPHER_num(stack); },
         Int(SslCipherStack)>(),
    bind<"sk_GENERAL_NAME_num", +[](GeneralNames::C stack) { return sk_GENERAL_NAME_num(stack); },
         Int(GeneralNames)>(),
    bind<"sk_X509_value", +[](CertStack::C stack, int index) { return sk_X509_value(stack, index); },
         Cert(CertStack, Int)>(),
    bind<"sk_X509_REVOKED_value",
         +[](RevokedStack::C stack, int index) { return sk_X509_REVOKED_value(stack, index); },
         Revoked(RevokedStack, Int)>(),
    bind<"sk_X509_NAME_value",
         +[](X509NameStack::C stack, int index) { return sk_X509_NAME_value(stack, index); },
         X509Name(X509NameStack, Int)>(),
    bind<"sk_X509_EXTENSION_value",
         +[](ExtensionStack::C stack, int index) { return sk_X509_EXTENSION_value(stack, index); },
         Extension(ExtensionStack, Int)>(),
    bind<"sk_SSL_CIPHER_value",
         +[](SslCipherStack::C stack, int index) { return sk_SSL_CIPHER_value(stack, index); },
         SslCipher(SslCipherStack, Int)>(),
    bind<"sk_GENERAL_NAME_value",
         +[](GeneralNames::C stack, int index) { return sk_GENERAL_NAME_value(stack, index); },
         GeneralName(GeneralNames, Int)>(),
    bind<"sk_X509_push", +[](CertStack::C stack, X509* cert) { return sk_X509_push(stack, cert); },
         Int(CertStack, Cert)>(),
    bind<"sk_X509_NAME_push",
         +[](X509NameStack::C stack, X509_NAME* name) { return sk_X509_NAME_push(stack, name); },
         Int(X509NameStack, X509Name)>(),
    bind<"sk_X509_EXTENSION_push",
         +[](ExtensionStack::C stack, X509_EXTENSION* extension) {
             return sk_X509_EXTENSION_push(stack, extension);
         },
         Int(ExtensionStack, Extension)>(),
    bind<"sk_GENERAL_NAME_push",
         +[](GeneralNames::C stack, GENERAL_NAME* name) { return sk_GENERAL_NAME_push(stack, name); },
         Int(GeneralNames, GeneralName)>(),
    bind<"sk_X509_EXTENSION_delete",
         +[](ExtensionStack::C stack, int index) { return sk_X509_EXTENSION_delete(stack, index); },
         Extension(ExtensionStack, Int)>(),
};

}  // namespace bindings::tls
