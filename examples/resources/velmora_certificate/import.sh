# A certificate is imported by "<project_id>/<id>".
terraform import velmora_certificate.example p-web/cert-9a0b1c2d
