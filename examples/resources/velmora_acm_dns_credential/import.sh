# A DNS credential is imported by "<project_id>/<id>".
terraform import velmora_acm_dns_credential.example p-web/dnscred-3e4f5a6b
