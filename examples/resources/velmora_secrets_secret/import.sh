# A secret is imported by "<project_id>/<id>".
terraform import velmora_secrets_secret.example p-web/s-5c6d7e8f
