# A key pair is imported by "<project_id>/<id>".
terraform import velmora_key_pair.example p-web/kp-3e4f5a6b
