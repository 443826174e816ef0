# An OIDC provider is imported by "<id>".
terraform import velmora_iam_oidc_provider.example oidcp-5a6b7c8d
